#pragma once

#include <QGeoCoordinate>
#include <QBrush>
#include <QImage>
#include <QPointF>
#include <optional>

class QPainter;

// What the attitude ball shows. Angles in degrees; positions absent while the position
// fix is not valid; deviceRotation 0 in a window wider than tall, else 90.
struct AttitudeInputs
{
    double roll = 0;  // right wing down positive
    double pitch = 0; // nose up positive
    double yaw = 0;   // clockwise from north
    double compassHeading = 0;
    std::optional<QGeoCoordinate> aircraft{};
    std::optional<QGeoCoordinate> home{};
    int deviceRotation = 0;

    bool operator==(const AttitudeInputs &) const = default;
};

// Paints the attitude ball in layers: the sphere; the horizon (sky, ground, horizon line
// and glow, the attitude scale), drawn level for the item to turn by roll; the dial (the
// inner rings, the home "H" at the centre and the heading rose turned by the ground
// station's compass); and the aircraft as a chevron placed by its bearing and distance
// from home (up to 150 m). What does not move is drawn once per size into images.
class AttitudeBallPainter
{
public:
    // Sizes the cached images for a ball of side `size` units on a target of ratio `dpr`;
    // the layers below paint at that size.
    void prepare(double size, qreal dpr);
    void paintSphere(QPainter &painter) const;
    // Level: the caller turns the painter, or the layer, by -roll about the centre.
    void paintHorizon(QPainter &painter, double pitch) const;
    void paintDial(QPainter &painter, double roseTurn) const;
    void paintPlane(QPainter &painter, const AttitudeInputs &inputs);

    // The whole ball into the square of side `size` units at the painter's origin.
    void paint(QPainter &painter, double size, const AttitudeInputs &inputs, qreal dpr = 1);
    // The chevron's offset from the centre as last painted; (0, 0) without a symbol.
    QPointF planeOffset() const { return m_planeOffset; }

    // Whether `next` differs visibly from what was painted from `painted`: an attitude
    // angle by more than 0.5 degrees, the compass by more than 1, a position or the
    // device rotation at all.
    static bool shouldRepaint(const AttitudeInputs &painted, const AttitudeInputs &next);

    // The rose's turn on screen, degrees clockwise: the device rotation less the compass.
    static double roseTurn(const AttitudeInputs &inputs);
    // Pitch brought into [-90, 90] by steps of 180.
    static double wrapPitch(double pitch);
    // The horizon's y in the roll-turned frame of a square of `height` units.
    static double horizonY(double pitch, double height);
    // The chevron's offset from the centre, in the rose's frame; none without both positions.
    static std::optional<QPointF> planeOffsetFor(const AttitudeInputs &inputs, double size);
    // Great-circle distance in metres on a sphere of 6 378 137 m.
    static double distanceMetres(const QGeoCoordinate &from, const QGeoCoordinate &to);
    // Initial great-circle bearing from `from` to `to`, radians clockwise from north.
    static double bearing(const QGeoCoordinate &from, const QGeoCoordinate &to);

private:
    void drawAttitudeScale(QPainter &p) const;

    double m_size = 0;
    qreal m_dpr = 0;
    QImage m_sphere;     // background disc and its highlight
    QImage m_overlay;    // inner rings and the centre "H"
    QImage m_rose;       // the heading rose, north up
    QImage m_plane;      // the chevron, centred
    QImage m_mask;       // the content disc, anti-aliased
    QImage m_planeLayer; // the turned chevron cut to the disc
    QBrush m_sky, m_ground;
    QPointF m_planeOffset;
};
