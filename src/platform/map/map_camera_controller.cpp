/*
 * Holds the camera requests for one SlippyMap and relays that view's events. moveTo goes straight
 * to the attached view; with no view it is kept as a pending camera, which attachView applies to
 * the next view and then clears. animateTo builds a ClockAnimation whose steps call moveTo, so
 * animated frames take the same path as direct moves. The view calls attachView, detachView,
 * publish and announceReady; the last three act only for the view currently attached, so calls
 * from a replaced view are ignored.
 */
#include "map_camera_controller.h"

#include "animation_clock.h"
#include "clock_animation.h"
#include "slippy_map.h"

#include <cmath>

MapCameraController::MapCameraController(QObject *parent) : QObject(parent) {}

MapCameraController::~MapCameraController()
{
    // Animations are children of their clock, not of this controller, so they are only scheduled
    // for deletion here; entries already deleted, by finishing or with their clock, read null and
    // are skipped.
    for (const auto &animation : std::as_const(m_animations))
        if (animation)
            animation->deleteLater();
}

SlippyMap *MapCameraController::view() const
{
    return m_view;
}

std::optional<MapCamera> MapCameraController::camera() const
{
    return m_view ? m_view->camera() : std::nullopt;
}

void MapCameraController::moveTo(const QGeoCoordinate &centre, double zoom)
{
    // An invalid coordinate or a NaN or infinite zoom is dropped without a trace, also when it
    // comes from an animation step.
    if (!centre.isValid() || !std::isfinite(zoom))
        return;
    // With no view, each call overwrites the pending camera, so only the last one reaches the next
    // view.
    if (m_view)
        m_view->moveCamera(centre, zoom, MapEvent::Source::controller);
    else
        m_pending = PendingCamera{centre, zoom};
}

QEasingCurve MapCameraController::animationCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Control points (0.42, 0) and (0.58, 1) give an ease-in-out curve that starts and ends
    // slowly, symmetric about its middle.
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

nimbrel::Result<void> MapCameraController::animateTo(const QGeoCoordinate &centre, double zoom, AnimationClock *clock,
                                                     Overlap overlap, int durationMs)
{
    if (!clock)
        return nimbrel::Error{QStringLiteral("no animation clock")};
    const std::optional<MapCamera> start = camera();
    // The camera exists only once the view has been laid out, so an animation started too early
    // fails instead of starting from nowhere.
    if (!start)
        return nimbrel::Error{QStringLiteral("the map camera is not ready")};

    // Finished animations delete themselves and nulls are left behind; removing them keeps the
    // list from growing with every call.
    m_animations.removeAll(nullptr);
    // With keepEarlier, older animations go on running, and each keeps calling moveTo from its own
    // start towards its own target.
    if (overlap == Overlap::replaceEarlier) {
        for (const auto &earlier : std::as_const(m_animations)) {
            earlier->stop();
            earlier->deleteLater();
        }
        m_animations.clear();
    }

    // The start is read once, so a move made by the user during the animation is overwritten by
    // the next step.
    const QGeoCoordinate from = start->center();
    const double fromZoom = start->zoom;
    // The steps hold a QPointer, so they do nothing if this controller is destroyed before the
    // clock.
    QPointer<MapCameraController> self(this);
    const auto moveAlong = [self, from, fromZoom, centre, zoom](double t) {
        if (!self)
            return;
        // Straight in degrees and zoom levels, not in projected space.
        const QGeoCoordinate at(from.latitude() + (centre.latitude() - from.latitude()) * t,
                                from.longitude() + (centre.longitude() - from.longitude()) * t);
        self->moveTo(at, fromZoom + (zoom - fromZoom) * t);
    };
    // Moves exactly to the target at the end, so that the last eased step cannot leave the camera
    // short.
    const auto land = [self, centre, zoom] {
        if (self)
            self->moveTo(centre, zoom);
    };
    auto *animation = new ClockAnimation(clock, durationMs, animationCurve(), moveAlong, land, clock);
    // Deletion also nulls this animation's QPointer in m_animations.
    connect(animation, &ClockAnimation::finished, animation, &QObject::deleteLater);
    m_animations.append(animation);
    animation->start();
    return nimbrel::success();
}

QMetaObject::Connection MapCameraController::listen(QObject *context, std::function<void(const MapEvent &)> handler)
{
    // A null context or an empty handler gives an empty connection and registers nothing.
    if (!context || !handler)
        return {};
    return connect(this, &MapCameraController::mapEvent, context, std::move(handler));
}

void MapCameraController::attachView(SlippyMap *view)
{
    // A newer view replaces the current one without detaching it; the old view's later detachView
    // then finds a mismatch and does nothing.
    m_view = view;
    if (m_pending) {
        view->moveCamera(m_pending->centre, m_pending->zoom, MapEvent::Source::controller);
        m_pending.reset();
    }
}

void MapCameraController::detachView(SlippyMap *view)
{
    // Only the view currently attached can clear it, so an older view detaching late leaves the
    // newer one in place.
    if (m_view == view)
        m_view = nullptr;
}

void MapCameraController::publish(SlippyMap *view, const MapEvent &event)
{
    // Events from a view that is no longer attached are dropped.
    if (m_view == view)
        emit mapEvent(event);
}

void MapCameraController::announceReady(SlippyMap *view)
{
    if (m_view == view)
        emit ready();
}
