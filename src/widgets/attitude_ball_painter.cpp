/*
 * Draws the attitude ball with QPainter from images that prepare caches for one side and device
 * pixel ratio: the sphere, fixed rings with the H marker, a north-up heading rose, the aircraft
 * sprite and a disc mask. paintHorizon draws sky, ground, horizon line and glow level, so a caller
 * can turn them by roll. paintDial draws the rings and then the rose turned by roseTurn.
 * paintPlane places the sprite by the aircraft's distance and bearing from home, cut to the disc.
 * paint composes all of these on one painter, while the layered ball calls each part on its own
 * layer.
 */
#include "attitude_ball_painter.h"

#include "app_theme.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Farther aircraft are drawn at this distance, so the symbol never lies more than 0.4 of the side
// from the centre.
constexpr double kSymbolRangeMetres = 150;
constexpr double kEarthRadiusMetres = 6378137;
constexpr double kGlowMargin = 6;  // around the horizon glow strip, units
constexpr double kPlaneExtent = 17; // half the chevron sprite's side, units
// Stands for no limit on one side of discBand, which clamps it to the disc.
constexpr double kUnbounded = 1e9;

// What the ball shows of sky, ground and aircraft lies within this disc.
double contentRadius(double size)
{
    // For a side of 150 the content disc has radius 71.
    return size / 2 - 4;
}

// Qt's angle, in degrees, of the point of the circle about `c` at height `y` on its right.
double angleAtHeight(QPointF c, double radius, double y)
{
    // Qt angles grow counterclockwise with y up, so the asin of the upward offset is the angle.
    // Example: with centre y 75 and radius 71, y = 75 gives 0 and y = 4 gives 90.
    return qRadiansToDegrees(std::asin((c.y() - y) / radius));
}

// The part of the disc about `c` between the lines y = `top` and y = `bottom`.
QPainterPath discBand(QPointF c, double radius, double top, double bottom)
{
    // Clamping to the disc's top and bottom keeps asin in range; a band that misses the disc or
    // has no height yields an empty path.
    top = std::max(top, c.y() - radius);
    bottom = std::min(bottom, c.y() + radius);
    QPainterPath band;
    if (!(top < bottom))
        return band;
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    const double upper = angleAtHeight(c, radius, top);
    const double lower = angleAtHeight(c, radius, bottom);
    // Example: for upper 30 and lower -30, the first arc runs down the right side from 30 to -30.
    // The second arc runs up the left side from 210 to 150; arcTo's joining line makes the bottom
    // chord, and closeSubpath makes the top chord.
    band.arcMoveTo(box, upper);
    band.arcTo(box, upper, lower - upper);
    band.arcTo(box, 180 - lower, lower - upper);
    band.closeSubpath();
    return band;
}

const AttitudeBallPalette &palette()
{
    return AppTheme::colors().attitudeBall;
}

// The sigma of a text shadow of the given blur radius.
double shadowSigma(double blurRadius)
{
    // Scales the radius by about 1/sqrt(3) and adds half a pixel; a radius of 3 gives a sigma of
    // about 2.23.
    return blurRadius * 0.57735 + 0.5;
}

QImage canvas(double size, qreal dpr)
{
    // Rounding up keeps the whole side covered at fractional ratios: a side of 150 at ratio 1.25
    // gives 188 pixels.
    const int pixels = int(std::ceil(size * dpr));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(0u); // every pixel transparent
    return image;
}

QImage canvas(QSizeF size, qreal dpr)
{
    QImage image(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(0u); // every pixel transparent
    return image;
}

// A separable Gaussian blur of a premultiplied image; sigma in device pixels. Pixels
// beyond the edges count as transparent.
void blur(QImage &image, double sigma)
{
    // The kernel reaches three sigma each way and is normalised to sum 1; a sigma of 1.5 gives
    // radius 5 and 11 taps.
    const int radius = int(std::ceil(sigma * 3));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + radius)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
    for (float &k : kernel)
        k /= sum;

    const int w = image.width();
    const int h = image.height();
    // The horizontal pass keeps floats in its own buffer, so rounding to bytes happens once, after
    // the vertical pass.
    std::vector<float> pass(size_t(w) * size_t(h) * 4);
    const auto channels = [](QRgb p) { return std::array<float, 4>{float(qAlpha(p)), float(qRed(p)), float(qGreen(p)), float(qBlue(p))}; };
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            std::array<float, 4> acc{};
            for (int i = std::max(-radius, -x); i <= std::min(radius, w - 1 - x); ++i) {
                const auto c = channels(row[x + i]);
                for (int ch = 0; ch < 4; ++ch)
                    acc[ch] += c[ch] * kernel[size_t(i + radius)];
            }
            std::copy(acc.begin(), acc.end(), &pass[(size_t(y) * w + x) * 4]);
        }
    }
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            std::array<float, 4> acc{};
            for (int i = std::max(-radius, -y); i <= std::min(radius, h - 1 - y); ++i)
                for (int ch = 0; ch < 4; ++ch)
                    acc[ch] += pass[(size_t(y + i) * w + x) * 4 + ch] * kernel[size_t(i + radius)];
            // Colour channels are capped at alpha so that every written pixel stays a valid
            // premultiplied value.
            const auto byte = [](float v) { return int(std::clamp(v + 0.5f, 0.f, 255.f)); };
            const int a = byte(acc[0]);
            row[x] = qRgba(std::min(byte(acc[1]), a), std::min(byte(acc[2]), a), std::min(byte(acc[3]), a), a);
        }
    }
}

// Draws `draw` into a layer of `size`, blurred by `sigma` units.
QImage blurred(QSizeF size, qreal dpr, double sigma, const std::function<void(QPainter &)> &draw)
{
    QImage layer = canvas(size, dpr);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    blur(layer, sigma * dpr);
    return layer;
}

QPen roundPen(const QColor &color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap);
}

QFont labelFont(int pixelSize, bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Draws `text` with its layout box centred across x = `centreX` and its bottom at `bottom`.
void drawTextAbove(QPainter &p, const QString &text, const QFont &font, double centreX, double bottom)
{
    const QFontMetricsF metrics(font);
    p.setFont(font);
    // drawText takes a baseline, so bottom - height + ascent places the line box's bottom at
    // `bottom`. Example: height 16, ascent 12 and bottom 100 give a baseline at 96.
    p.drawText(QPointF(centreX - metrics.horizontalAdvance(text) / 2, bottom - metrics.height() + metrics.ascent()),
               text);
}

void drawTextCentred(QPainter &p, const QString &text, const QFont &font, QPointF centre)
{
    // Putting the bottom half a line height below the centre puts the middle of the line box on
    // the centre.
    drawTextAbove(p, text, font, centre.x(), centre.y() + QFontMetricsF(font).height() / 2);
}

QPolygonF polygon(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

// The roll bar's end mark: two triangles making a 10 x 10 diamond.
QPainterPath _createArrowPath()
{
    QPainterPath path;
    // The two triangles have tips at x = -5 and x = 5 and share the edge along x = 0.
    path.addPolygon(polygon({{-5, 0}, {0, -5}, {0, 5}}));
    path.closeSubpath();
    path.addPolygon(polygon({{5, 0}, {0, -5}, {0, 5}}));
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath closed(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(polygon(points));
    path.closeSubpath();
    return path;
}

QPainterPath _createPlanePath()
{
    // A nose-up chevron with a notched tail, 20 units wide; the inner path is the same shape at
    // 0.8 scale.
    return closed({{0, -10}, {10, 10}, {0, 5}, {-10, 10}});
}

QPainterPath _createInnerPath()
{
    return closed({{0, -8}, {8, 8}, {0, 4}, {-8, 8}});
}

struct RoseLabel
{
    const char *text;
    int size;
    bool bold;
    QColor color;
};

RoseLabel roseLabel(int angle)
{
    // Cardinal angles get a letter and their own colour. Other angles get no text, so the caller
    // prints the degree number.
    switch (angle) {
    case 0: return {"N", 13, true, palette().roseNorth};
    case 90: return {"E", 12, true, palette().roseEast};
    case 180: return {"S", 12, true, palette().roseSouth};
    case 270: return {"W", 12, true, palette().roseWest};
    default: return {nullptr, 10, false, palette().roseNumber};
    }
}

QImage drawSphere(double size, qreal dpr)
{
    const double r = size / 2;
    const QPointF c(r, r);
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The body gradient reaches twice the radius, so the sphere's edge takes the colour halfway
    // along its stops.
    QRadialGradient body(c, 2 * r);
    body.setStops(palette().sphere);
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    // The highlight is centred up and to the left and inset by 2 units. It is softened in a
    // separate layer and then drawn over the body.
    p.drawImage(QPointF(), blurred(image.deviceIndependentSize(), dpr, 1.0, [&](QPainter &q) {
        QRadialGradient highlight(c + QPointF(-0.5 * r, -0.6 * r), 2 * r);
        highlight.setStops(palette().sphereHighlight);
        q.setPen(Qt::NoPen);
        q.setBrush(highlight);
        q.drawEllipse(c, r - 2, r - 2);
    }));
    return image;
}

// The inner rings and the centre marker; they do not turn and never overlap the rose.
QImage drawOverlay(double size, qreal dpr)
{
    const double r = size / 2;
    const double R = r - 4;
    const QPointF c(r, r);
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The dashed ring lies at a quarter of the content radius, with about one dash per 10 units of
    // circumference. Example: a side of 150 gives a ring radius of 17.75, a circumference of about
    // 111.5 and 11 dashes.
    const double ring = R / 4;
    const int dashes = int(std::lround(2 * M_PI * ring / 10));
    QConicalGradient sweep(c, 0);
    sweep.setStops(palette().ringSweep);
    p.setPen(QPen(QBrush(sweep), 1, Qt::SolidLine, Qt::RoundCap));
    const QRectF box(c.x() - ring, c.y() - ring, 2 * ring, 2 * ring);
    for (int i = 0; i < dashes; ++i) // clockwise on screen: negative Qt angles
        p.drawArc(box, int(std::lround(-360.0 * i / dashes * 16)), int(std::lround(-180.0 / dashes * 16)));
    p.setPen(QPen(palette().spoke, 0.8));
    for (int angle : {0, 90, 180, 270}) {
        // In screen coordinates 0 points right and 90 points down; the spokes run from the ring
        // out to half the content radius.
        const QPointF direction(std::cos(qDegreesToRadians(double(angle))), std::sin(qDegreesToRadians(double(angle))));
        p.drawLine(c + direction * ring, c + direction * (R / 2));
    }

    // A glow of radius 14 is blurred and drawn before the 12-unit disc, so it shows only as a halo
    // around the disc.
    p.drawImage(QPointF(), blurred(image.deviceIndependentSize(), dpr, 1.5, [&](QPainter &q) {
        q.setPen(Qt::NoPen);
        q.setBrush(palette().centreGlow);
        q.drawEllipse(c, 14, 14);
    }));
    p.setPen(Qt::NoPen);
    p.setBrush(palette().centreDisc);
    p.drawEllipse(c, 12, 12);
    QRadialGradient rim(c, 24);
    rim.setStops(palette().centreRim);
    p.setPen(QPen(QBrush(rim), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 12, 12);

    const QFont font = labelFont(16, true);
    // The shadow is offset by one unit down and right and blurred, and the crisp H is drawn over
    // it.
    p.drawImage(QPointF(), blurred(image.deviceIndependentSize(), dpr, shadowSigma(3), [&](QPainter &q) {
        q.setPen(palette().textShadow);
        drawTextCentred(q, QStringLiteral("H"), font, c + QPointF(1, 1));
    }));
    p.setPen(palette().centreLabel);
    drawTextCentred(p, QStringLiteral("H"), font, c);
    return image;
}

// The heading rose with north up: ticks every 10 degrees, glows on the major ones and
// labels every 30, each turned with its tick.
QImage drawRose(double size, qreal dpr)
{
    const double r = size / 2;
    const QPointF c(r, r);
    // The ticks end 26 units inside the edge, and the labels sit 5 units beyond them; a side of
    // 150 puts the ticks at 49 and the label bottoms at 54 from the centre.
    const double outer = r - 26;
    // The painter's origin is moved to the centre and turned by the mark's angle, so each mark is
    // drawn as if at north, with negative y pointing outward. save and restore keep the rotations
    // from adding up.
    const auto eachMark = [&](QPainter &p, const std::function<void(QPainter &, int)> &draw) {
        for (int angle = 0; angle < 360; angle += 10) {
            p.save();
            p.translate(c);
            p.rotate(angle);
            draw(p, angle);
            p.restore();
        }
    };
    // Ticks run inward from the outer radius: 9 units at multiples of 30, 4 units otherwise.
    const auto tick = [&](int angle) { return QLineF(0, -outer, 0, -outer + (angle % 30 == 0 ? 9 : 4)); };
    const auto label = [](int angle) {
        const RoseLabel spec = roseLabel(angle);
        return spec.text ? QString::fromLatin1(spec.text) : QString::number(angle);
    };

    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    eachMark(p, [&](QPainter &q, int angle) {
        const bool major = angle % 30 == 0;
        q.setPen(roundPen(angle == 0 ? palette().northTick : major ? palette().majorTick : palette().minorTick,
                          major ? 1.5 : 0.8));
        q.drawLine(tick(angle));
    });
    // The glow is drawn over the crisp ticks, and only on the major ones: a 3-unit pen blurred by
    // one unit.
    p.drawImage(QPointF(), blurred(image.deviceIndependentSize(), dpr, 1.0, [&](QPainter &g) {
        eachMark(g, [&](QPainter &q, int angle) {
            if (angle % 30 != 0)
                return;
            q.setPen(roundPen(palette().tickGlow, 3));
            q.drawLine(tick(angle));
        });
    }));
    p.drawImage(QPointF(), blurred(image.deviceIndependentSize(), dpr, shadowSigma(2), [&](QPainter &s) {
        eachMark(s, [&](QPainter &q, int angle) {
            if (angle % 30 != 0)
                return;
            const RoseLabel spec = roseLabel(angle);
            q.setPen(palette().textShadow);
            // The shadow copy of each label is moved half a unit right and outward-down from where
            // the label itself is drawn.
            drawTextAbove(q, label(angle), labelFont(spec.size, spec.bold), 0.5, -(outer + 5) + 0.5);
        });
    }));
    eachMark(p, [&](QPainter &q, int angle) {
        if (angle % 30 != 0)
            return;
        const RoseLabel spec = roseLabel(angle);
        q.setPen(spec.color);
        drawTextAbove(q, label(angle), labelFont(spec.size, spec.bold), 0, -(outer + 5));
    });
    return image;
}

// The glow along the horizon: a 3-unit line of the glow colour, blurred by a Gaussian of
// one unit, as a gradient across the band of kGlowMargin either side of `y`.
QBrush horizonGlow(double y)
{
    // Each of the 25 stops takes the share of a 3-unit line that a unit Gaussian leaves at offset
    // t, written with erf. At t = 0 that share is about 0.866 of the colour's alpha; at 6 units it
    // is almost nothing.
    QLinearGradient glow(0, y - kGlowMargin, 0, y + kGlowMargin);
    constexpr int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = -kGlowMargin + 2 * kGlowMargin * i / steps;
        const double cover = 0.5 * (std::erf((t + 1.5) / M_SQRT2) - std::erf((t - 1.5) / M_SQRT2));
        QColor colour = palette().horizonGlow;
        colour.setAlpha(int(std::lround(colour.alpha() * cover)));
        glow.setColorAt(double(i) / steps, colour);
    }
    return QBrush(glow);
}


// The aircraft symbol, centred in its sprite.
QImage drawPlane(qreal dpr)
{
    const double e = kPlaneExtent;
    // The chevron reaches 10 units from the centre and three sigma of blur adds 6, so the glow
    // fits inside the 17-unit half side.
    QImage image = blurred(QSizeF(2 * e, 2 * e), dpr, 2.0, [&](QPainter &q) {
        q.translate(e, e);
        q.fillPath(_createPlanePath(), palette().planeGlow);
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(e, e);
    // The fill gradient spans the chevron from its nose at -10 to its tail at 10.
    QLinearGradient fill(0, -10, 0, 10);
    fill.setStops(palette().planeFill);
    const QPainterPath inner = _createInnerPath();
    p.fillPath(inner, fill);
    p.strokePath(inner, QPen(palette().planeOutline, 1));
    return image;
}

QImage drawMask(double size, qreal dpr)
{
    const double r = size / 2;
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().mask);
    // The mask covers only the content disc; paintPlane uses it to cut the sprite.
    p.drawEllipse(QPointF(r, r), contentRadius(size), contentRadius(size));
    return image;
}

QBrush verticalGradient(double height, const QGradientStops &stops)
{
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setStops(stops);
    return QBrush(gradient);
}

double finiteOrZero(double value)
{
    // Maps NaN or infinity to 0, so a bad input draws as level or unturned.
    return std::isfinite(value) ? value : 0;
}

bool moved(double painted, double next, double limit)
{
    // A NaN difference fails the <= test and so counts as moved. Example: 10 against 10.4 with
    // limit 0.5 has not moved.
    return !(std::abs(next - painted) <= limit);
}

} // namespace

double AttitudeBallPainter::wrapPitch(double pitch)
{
    if (!std::isfinite(pitch))
        return 0;
    // fmod keeps the sign, and whole half turns are then folded into -90..90. Example: 100 becomes
    // -80 and -135 becomes 45.
    double p = std::fmod(pitch, 360.0);
    while (p > 90)
        p -= 180;
    while (p < -90)
        p += 180;
    return p;
}

double AttitudeBallPainter::horizonY(double pitch, double height)
{
    // 180 degrees of pitch span the full height, and positive pitch moves the horizon down.
    // Example: height 150 and pitch 30 give 100.
    return height / 2 + wrapPitch(pitch) * height / 180;
}

double AttitudeBallPainter::distanceMetres(const QGeoCoordinate &from, const QGeoCoordinate &to)
{
    const double phi1 = qDegreesToRadians(from.latitude());
    const double phi2 = qDegreesToRadians(to.latitude());
    const double dPhi = phi2 - phi1;
    const double dLambda = qDegreesToRadians(to.longitude() - from.longitude());
    // Haversine on a sphere; the clamp keeps rounding from pushing the value outside 0..1 before
    // sqrt and asin.
    const double a = std::pow(std::sin(dPhi / 2), 2) + std::cos(phi1) * std::cos(phi2) * std::pow(std::sin(dLambda / 2), 2);
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

double AttitudeBallPainter::bearing(const QGeoCoordinate &from, const QGeoCoordinate &to)
{
    const double phi1 = qDegreesToRadians(from.latitude());
    const double phi2 = qDegreesToRadians(to.latitude());
    const double dLambda = qDegreesToRadians(to.longitude() - from.longitude());
    // The initial great-circle bearing in radians, clockwise from north, between -pi and pi.
    return std::atan2(std::sin(dLambda) * std::cos(phi2),
                      std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
}

std::optional<QPointF> AttitudeBallPainter::planeOffsetFor(const AttitudeInputs &inputs, double size)
{
    if (!inputs.aircraft || !inputs.home)
        return std::nullopt;
    const double d = std::min(distanceMetres(*inputs.home, *inputs.aircraft), kSymbolRangeMetres);
    const double theta = bearing(*inputs.home, *inputs.aircraft);
    if (!std::isfinite(d) || !std::isfinite(theta))
        return std::nullopt;
    const double unitsPerMetre = 0.4 * size / kSymbolRangeMetres;
    return QPointF(std::sin(theta) * d * unitsPerMetre, -std::cos(theta) * d * unitsPerMetre);
}

bool AttitudeBallPainter::shouldRepaint(const AttitudeInputs &painted, const AttitudeInputs &next)
{
    // Angles need more than half a degree of change, or one degree for the compass; positions and
    // device rotation must match exactly.
    return moved(painted.roll, next.roll, 0.5) || moved(painted.pitch, next.pitch, 0.5)
           || moved(painted.yaw, next.yaw, 0.5) || moved(painted.compassHeading, next.compassHeading, 1)
           || painted.aircraft != next.aircraft || painted.home != next.home
           || painted.deviceRotation != next.deviceRotation;
}

void AttitudeBallPainter::prepare(double size, qreal dpr)
{
    // Every cache is rebuilt only when the side or ratio changes. The plane layer is dropped so
    // that paintPlane recreates it at the new ratio.
    if (size == m_size && dpr == m_dpr)
        return;
    m_size = size;
    m_dpr = dpr;
    m_sphere = drawSphere(size, dpr);
    m_overlay = drawOverlay(size, dpr);
    m_rose = drawRose(size, dpr);
    m_plane = drawPlane(dpr);
    m_mask = drawMask(size, dpr);
    m_planeLayer = QImage();
    m_sky = verticalGradient(size, palette().sky);
    m_ground = verticalGradient(size, palette().ground);
}

void AttitudeBallPainter::paintSphere(QPainter &painter) const
{
    painter.drawImage(QPointF(), m_sphere);
}

// Everything here is level in the frame it is drawn in, so gradients and lines take the
// painter's fast paths; the item shows the layer turned by roll.
void AttitudeBallPainter::paintHorizon(QPainter &p, double pitch) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(m_size / 2, m_size / 2);
    const double radius = contentRadius(m_size);
    const double y = horizonY(pitch, m_size);
    // Sky lies above the horizon and ground below, both cut to the content disc. The gradients
    // span the whole side, so a point's colour does not change with pitch.
    p.fillPath(discBand(c, radius, -kUnbounded, y), m_sky);
    p.fillPath(discBand(c, radius, y, kUnbounded), m_ground);
    const double dy = y - c.y();
    // The line and glow are drawn only when the horizon crosses the disc; the half chord comes
    // from Pythagoras, so radius 71 and offset 25 give about 66.4.
    if (std::abs(dy) < radius) {
        const double halfChord = std::sqrt(radius * radius - dy * dy);
        p.setPen(QPen(palette().horizonLine, 1.8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(c.x() - halfChord, y), QPointF(c.x() + halfChord, y));
        p.fillPath(discBand(c, radius, y - kGlowMargin, y + kGlowMargin), horizonGlow(y));
    }
    drawAttitudeScale(p);
}

void AttitudeBallPainter::paintDial(QPainter &p, double roseTurn) const
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.drawImage(QPointF(), m_overlay);
    const QPointF c(m_size / 2, m_size / 2);
    // The rose turns about the centre while the rings stay put; resetTransform then leaves the
    // painter with no transform.
    p.translate(c);
    p.rotate(roseTurn);
    p.translate(-c);
    p.drawImage(QPointF(), m_rose);
    p.resetTransform();
}

void AttitudeBallPainter::paintPlane(QPainter &painter, const AttitudeInputs &inputs)
{
    const std::optional<QPointF> offset = planeOffsetFor(inputs, m_size);
    // m_planeOffset keeps the offset last placed, or (0, 0) when the symbol is not drawn.
    m_planeOffset = offset.value_or(QPointF());
    if (!offset)
        return;
    const double turn = roseTurn(inputs);
    // The home-relative offset is north-up, so it is turned with the rose to keep the symbol on
    // its bearing.
    const QPointF centre = QPointF(m_size / 2, m_size / 2) + QTransform().rotate(turn).map(*offset);
    // The turned sprite is cut to the disc in a small layer of its own, aligned to the
    // device pixels of the mask.
    const double side = std::ceil(2 * kPlaneExtent * M_SQRT2) + 2;
    // The corner is snapped down to a device pixel, so the layer lines up pixel for pixel with the
    // region read from the mask.
    const QPointF corner(std::floor((centre.x() - side / 2) * m_dpr) / m_dpr,
                         std::floor((centre.y() - side / 2) * m_dpr) / m_dpr);
    // The layer is reused between paints and cleared on each; prepare nulls it whenever the side
    // or ratio changes.
    if (m_planeLayer.isNull())
        m_planeLayer = canvas(side, m_dpr);
    m_planeLayer.fill(0u);
    QPainter p(&m_planeLayer);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.translate(centre - corner);
    // Adding yaw to the rose's turn points the nose along yaw against the turned rose.
    p.rotate(turn + finiteOrZero(inputs.yaw));
    p.drawImage(QPointF(-kPlaneExtent, -kPlaneExtent), m_plane);
    p.resetTransform();
    // DestinationIn keeps the sprite's pixels only where the mask is opaque, cutting it at the
    // content disc. The source rectangle is given in the mask's device pixels.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(QPointF(), m_mask, QRectF(corner * m_dpr, QSizeF(side, side) * m_dpr));
    p.end();
    painter.drawImage(corner, m_planeLayer);
}

void AttitudeBallPainter::paint(QPainter &painter, double size, const AttitudeInputs &inputs, qreal dpr)
{
    // A side of zero or less draws nothing. The parts are drawn in the same order the item stacks
    // its layers, and only the horizon is turned by roll.
    if (size <= 0)
        return;
    prepare(size, dpr);
    const QPointF c(size / 2, size / 2);
    painter.save();
    paintSphere(painter);
    painter.translate(c);
    painter.rotate(-finiteOrZero(inputs.roll));
    painter.translate(-c);
    paintHorizon(painter, inputs.pitch);
    painter.resetTransform();
    paintDial(painter, roseTurn(inputs));
    paintPlane(painter, inputs);
    painter.restore();
}

double AttitudeBallPainter::roseTurn(const AttitudeInputs &inputs)
{
    // Example: heading 30 in landscape turns the rose by -30, counterclockwise, putting the
    // heading at the top; in portrait the same heading turns it by 60.
    return inputs.deviceRotation - finiteOrZero(inputs.compassHeading);
}

void AttitudeBallPainter::drawAttitudeScale(QPainter &p) const
{
    const double w = m_size;
    const double y = m_size / 2;
    p.setPen(roundPen(palette().scaleLine, 1.5));
    // A fixed bar across the middle 40% of the width with a diamond at each end. It is drawn in
    // the horizon's frame, so it turns with roll.
    p.drawLine(QPointF(0.3 * w, y), QPointF(0.7 * w, y));
    // The diamond path is built once and shared by every painter.
    static const QPainterPath mark = _createArrowPath();
    for (double x : {0.3 * w, 0.7 * w})
        p.fillPath(mark.translated(x, y), palette().scaleMark);
}
