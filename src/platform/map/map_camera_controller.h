#pragma once

#include "map_camera.h"
#include "map_event.h"
#include "result.h"

#include <QEasingCurve>
#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class AnimationClock;
class ClockAnimation;
class SlippyMap;

// Steers the camera of one map view and carries the view's event stream. It exists on its
// own, before and after any view: a page creates it, hands it to its SlippyMap, and can
// listen to its events before the view is built. A view attaches itself; a newer view
// takes over; a destroyed view leaves the controller without a camera.
class MapCameraController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    // Whether a new animated move lets earlier ones of this controller run to their end.
    enum class Overlap { keepEarlier, replaceEarlier };

    explicit MapCameraController(QObject *parent = nullptr);
    ~MapCameraController() override;

    // Empty until the attached view has been laid out with a non-zero size.
    std::optional<MapCamera> camera() const;
    SlippyMap *view() const;

    // Moves at once, the zoom clamped to the view's limits. Before a view is attached
    // the move becomes the camera that the next view starts with.
    Q_INVOKABLE void moveTo(const QGeoCoordinate &centre, double zoom);
    // Eases centre and zoom from the current camera to the target over durationMs on
    // `clock`'s frames (the animation is the clock's child and dies with it), then moves
    // exactly to the target. Fails, moving nothing, while there is no camera.
    nimbrel::Result<void> animateTo(const QGeoCoordinate &centre, double zoom, AnimationClock *clock,
                                    Overlap overlap = Overlap::keepEarlier, int durationMs = animationDurationMs);

    // Runs `handler` for every map event while both this controller and `context` live.
    QMetaObject::Connection listen(QObject *context, std::function<void(const MapEvent &)> handler);

    struct PendingCamera
    {
        QGeoCoordinate centre;
        double zoom = 0;
    };
    std::optional<PendingCamera> pendingCamera() const { return m_pending; }

    static constexpr int animationDurationMs = 800;
    static QEasingCurve animationCurve();

signals:
    void mapEvent(const MapEvent &event);
    // The attached view has been laid out for the first time (once per view).
    void ready();

private:
    friend class SlippyMap;
    void attachView(SlippyMap *view);
    void detachView(SlippyMap *view);
    void publish(SlippyMap *view, const MapEvent &event);
    void announceReady(SlippyMap *view);

    QPointer<SlippyMap> m_view;
    std::optional<PendingCamera> m_pending;
    QList<QPointer<ClockAnimation>> m_animations;
};
