#pragma once

#include "animation_clock.h"
#include "map_camera.h"
#include "map_camera_controller.h"
#include "map_event.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <deque>
#include <memory>
#include <optional>

class ClockAnimation;

// The slippy-map view: a spherical-Mercator camera over 256-pixel tiles, moved by the
// operator's gestures and by its MapCameraController. Its child items are the layers
// (MapTileLayer, MapLayer with markers, lines and circles), drawn in declaration order
// over the background colour. The map never rotates.
class SlippyMap : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MapCameraController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // Read once, when the view is complete; later changes do not move the camera.
    Q_PROPERTY(QGeoCoordinate initialCenter MEMBER m_initialCenter)
    Q_PROPERTY(double initialZoom MEMBER m_initialZoom)
    Q_PROPERTY(double minZoom READ minZoom WRITE setMinZoom NOTIFY minZoomChanged)
    Q_PROPERTY(double maxZoom READ maxZoom WRITE setMaxZoom NOTIFY maxZoomChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
    Q_PROPERTY(MapCamera camera READ currentCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY ready)

public:
    // Gesture thresholds, in logical pixels and milliseconds of the map's clock.
    static constexpr double mouseSlop = 8;
    static constexpr double touchSlop = 18;
    static constexpr double doubleTapSlop = 40;
    static constexpr int doubleTapIntervalMs = 300;
    static constexpr int longPressMs = 500;
    static constexpr int doubleTapZoomMs = 200;
    static constexpr double flingMinSpeed = 100;   // px/s at release
    static constexpr double flingMaxSpeed = 6000;  // px/s
    static constexpr double flingTimeConstantMs = 325;
    static constexpr double wheelZoomPerNotch = 0.5;
    static constexpr double keyPanStep = 80;
    static constexpr double pinchZoomThreshold = 0.5; // zoom levels
    static constexpr double pinchMoveThreshold = 40;
    static constexpr double doubleTapDragPixelsPerZoom = 100;

    explicit SlippyMap(QQuickItem *parent = nullptr);
    ~SlippyMap() override;

    MapCameraController *controller() const { return m_controller; }
    void setController(MapCameraController *controller);
    double minZoom() const { return m_minZoom; }
    void setMinZoom(double zoom);
    double maxZoom() const { return m_maxZoom; }
    void setMaxZoom(double zoom);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);

    // Empty until the view has been laid out once with a non-zero size.
    std::optional<MapCamera> camera() const;
    // The camera as it stands, laid out or not.
    MapCamera currentCamera() const;
    bool isReady() const { return m_readyAnnounced; }

    // Moves at once, the zoom clamped to the limits; reports a Move from `source`.
    void moveCamera(const QGeoCoordinate &centre, double zoom, MapEvent::Source source);

    // The time source of gestures and gesture animations (the map's own by default).
    AnimationClock *clock() const { return m_clock; }
    void setClock(AnimationClock *clock);

signals:
    void controllerChanged();
    void minZoomChanged();
    void maxZoomChanged();
    void backgroundColorChanged();
    void interactiveChanged();
    void cameraChanged();
    void ready();
    void tapped(const QPointF &point, const QGeoCoordinate &coordinate);
    void longPressed(const QPointF &point, const QGeoCoordinate &coordinate);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class PointerState { idle, pressed, dragging, doubleTapDragging, longPressed, ignored };

    struct Pinch
    {
        bool tracking = false; // two fingers are down
        bool active = false;   // a threshold has been passed: zoom and move follow the fingers
        double startDistance = 0;
        QPointF startFocal;
        double startZoom = 0;
        nimbrel::map::WorldPoint anchor; // under the focal point at the start
    };

    bool setCameraState(nimbrel::map::WorldPoint centre, double zoom);
    void moveAndReport(nimbrel::map::WorldPoint centre, double zoom, MapEvent::Kind kind, MapEvent::Source source);
    void report(MapEvent::Kind kind, MapEvent::Source source, const QPointF &point = {},
                const QGeoCoordinate &coordinate = {});
    void maybeAnnounceReady();
    double clampZoom(double zoom) const;
    nimbrel::map::WorldPoint centreKeeping(const nimbrel::map::WorldPoint &anchor, const QPointF &at,
                                           double zoom) const;
    void panBy(const QPointF &delta, MapEvent::Source source);
    void zoomAbout(const QPointF &point, double zoom, MapEvent::Kind kind, MapEvent::Source source);

    void pointerPress(const QPointF &position, bool touch);
    void pointerMove(const QPointF &position);
    void pointerRelease(const QPointF &position);
    void pointerCancel();
    void recordVelocitySample(const QPointF &position);
    QPointF releaseVelocity() const;
    void onLongPressTimeout(int token);
    void onTapTimeout(int token);

    void pinchUpdate(const QPointF &a, const QPointF &b);
    void pinchEnd();

    void startFling(const QPointF &velocity);
    void startDoubleTapZoom(const QPointF &point);
    void stopAnimations();

    QPointer<MapCameraController> m_controller;
    AnimationClock *m_ownClock = nullptr;
    QPointer<AnimationClock> m_clock;

    QGeoCoordinate m_initialCenter{0, 0};
    double m_initialZoom = 3;
    double m_minZoom = 0;
    double m_maxZoom = 20;
    QColor m_backgroundColor = QColor::fromRgba(0xFFE0E0E0);
    bool m_interactive = true;

    nimbrel::map::WorldPoint m_centre{0.5, 0.5};
    double m_zoom = 3;
    bool m_completed = false;
    bool m_laidOut = false;
    bool m_readyPosted = false;
    bool m_readyAnnounced = false;

    PointerState m_pointer = PointerState::idle;
    bool m_pointerIsTouch = false;
    bool m_secondTap = false; // the current press follows a tap closely enough for a double tap
    QPointF m_pressPosition;
    QPointF m_lastPosition;
    double m_doubleTapDragStartZoom = 0;
    double m_doubleTapDragOriginY = 0;
    nimbrel::map::WorldPoint m_doubleTapDragAnchor;
    QPointF m_flingTravelled;
    int m_pressToken = 0;
    struct VelocitySample
    {
        qint64 timeMs;
        QPointF position;
    };
    std::deque<VelocitySample> m_velocitySamples;

    bool m_tapPending = false;
    QPointF m_tapPosition;
    QGeoCoordinate m_tapCoordinate;
    qint64 m_tapReleaseMs = 0;
    int m_tapToken = 0;

    Pinch m_pinch;
    std::unique_ptr<ClockAnimation> m_fling;
    std::unique_ptr<ClockAnimation> m_zoomAnimation;
};
