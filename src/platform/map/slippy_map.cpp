/*
 * Turns mouse, touch, wheel, key and native zoom gestures into camera moves and reports them as
 * MapEvents to the attached MapCameraController. Every move goes through setCameraState(), which
 * folds the longitude, clamps the latitude and zoom, and signals only on a real change. report()
 * stays silent until the view has been laid out with a non-zero size and has a controller. Press,
 * move and release drive a state machine in m_pointer, and timers on the map's clock are matched
 * to their press or tap by m_pressToken and m_tapToken, so stale callbacks do nothing. Flings and
 * double-tap zooms run as ClockAnimation objects.
 */
#include "slippy_map.h"

#include "animation_clock.h"
#include "clock_animation.h"
#include "map_camera_controller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QSGTransformNode>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using nimbrel::map::WorldPoint;

namespace {

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The centre's longitude folded into the world; its latitude kept inside the square world.
WorldPoint normalised(WorldPoint point)
{
    // x - floor(x) wraps any x into [0, 1): 1.25 becomes 0.25 and -0.25 becomes 0.75. y is only
    // clamped, so panning stops at the top and bottom edges.
    point.x -= std::floor(point.x);
    point.y = std::clamp(point.y, 0.0, 1.0);
    return point;
}

} // namespace

SlippyMap::SlippyMap(QQuickItem *parent)
    : QQuickItem(parent), m_ownClock(new AnimationClock(this)), m_clock(m_ownClock)
{
    setFlag(ItemHasContents);
    setClip(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setActiveFocusOnTab(true);
}

SlippyMap::~SlippyMap()
{
    if (m_controller)
        m_controller->detachView(this);
    // Cleared before stopAnimations(), so the MoveEnd it may report finds no controller and
    // nothing is published from the view being destroyed.
    m_controller = nullptr;
    stopAnimations();
}

void SlippyMap::setController(MapCameraController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller)
        m_controller->detachView(this);
    m_controller = controller;
    // Attaching waits for componentComplete(). A controller set after ready() was emitted is told
    // at once, because the queued announcement has already run.
    if (m_controller && m_completed) {
        m_controller->attachView(this);
        if (m_readyAnnounced)
            m_controller->announceReady(this);
    }
    emit controllerChanged();
}

void SlippyMap::setMinZoom(double zoom)
{
    if (m_minZoom == zoom)
        return;
    m_minZoom = zoom;
    emit minZoomChanged();
    // Re-applies the current camera so the new limit clamps the zoom. A report is made only if the
    // zoom actually changes.
    if (m_completed)
        moveAndReport(m_centre, m_zoom, MapEvent::Kind::Move, MapEvent::Source::zoomLimits);
}

void SlippyMap::setMaxZoom(double zoom)
{
    if (m_maxZoom == zoom)
        return;
    m_maxZoom = zoom;
    emit maxZoomChanged();
    if (m_completed)
        moveAndReport(m_centre, m_zoom, MapEvent::Kind::Move, MapEvent::Source::zoomLimits);
}

void SlippyMap::setBackgroundColor(const QColor &color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    emit backgroundColorChanged();
    update();
}

void SlippyMap::setInteractive(bool interactive)
{
    if (m_interactive == interactive)
        return;
    m_interactive = interactive;
    // Turning interaction off ends any drag, pinch or animation, and each of them reports its own
    // MoveEnd.
    if (!interactive) {
        pointerCancel();
        pinchEnd();
        stopAnimations();
    }
    emit interactiveChanged();
}

std::optional<MapCamera> SlippyMap::camera() const
{
    if (!m_laidOut)
        return std::nullopt;
    return currentCamera();
}

MapCamera SlippyMap::currentCamera() const
{
    return MapCamera(m_centre, m_zoom, size());
}

void SlippyMap::moveCamera(const QGeoCoordinate &centre, double zoom, MapEvent::Source source)
{
    // An invalid coordinate or a non-finite zoom leaves the camera as it is, with no report.
    if (!centre.isValid() || !std::isfinite(zoom))
        return;
    moveAndReport(nimbrel::map::project(centre), zoom, MapEvent::Kind::Move, source);
}

void SlippyMap::setClock(AnimationClock *clock)
{
    // The old clock's callbacks are left behind: running animations are stopped, and pointerCancel
    // bumps the press token so a pending long press no longer matches.
    stopAnimations();
    pointerCancel();
    m_clock = clock ? clock : m_ownClock;
}

void SlippyMap::componentComplete()
{
    QQuickItem::componentComplete();
    m_completed = true;
    const QGeoCoordinate centre = m_initialCenter.isValid() ? m_initialCenter : QGeoCoordinate(0, 0);
    // Without a finite initialZoom the camera starts at minZoom. setCameraState clamps the zoom
    // either way.
    setCameraState(nimbrel::map::project(centre), std::isfinite(m_initialZoom) ? m_initialZoom : m_minZoom);
    if (m_controller)
        m_controller->attachView(this);
    maybeAnnounceReady();
}

void SlippyMap::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move that keeps the size changes no camera state, so nothing happens.
    if (newGeometry.size() == oldGeometry.size())
        return;
    // Read before maybeAnnounceReady(), so the first layout to a non-zero size announces readiness
    // but does not report a SizeChanged.
    const bool wasLaidOut = m_laidOut;
    maybeAnnounceReady();
    emit cameraChanged();
    update();
    if (wasLaidOut)
        report(MapEvent::Kind::SizeChanged, MapEvent::Source::resize);
}

void SlippyMap::maybeAnnounceReady()
{
    // A zero size leaves the view not laid out, and camera() stays empty.
    if (!m_completed || width() <= 0 || height() <= 0)
        return;
    m_laidOut = true;
    if (m_readyPosted)
        return;
    // Posted at most once per view. Later layouts only keep m_laidOut set.
    m_readyPosted = true;
    // Queued, so that listeners never run inside a layout pass.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_readyAnnounced = true;
            emit ready();
            if (m_controller)
                m_controller->announceReady(this);
        },
        Qt::QueuedConnection);
}

double SlippyMap::clampZoom(double zoom) const
{
    return qBound(m_minZoom, zoom, m_maxZoom);
}

bool SlippyMap::setCameraState(WorldPoint centre, double zoom)
{
    centre = normalised(centre);
    zoom = clampZoom(zoom);
    // Compared after normalising, so x 1.0 and x 0.0 count as the same camera. Returning false
    // tells callers not to report.
    if (centre == m_centre && zoom == m_zoom)
        return false;
    m_centre = centre;
    m_zoom = zoom;
    emit cameraChanged();
    update();
    return true;
}

void SlippyMap::moveAndReport(WorldPoint centre, double zoom, MapEvent::Kind kind, MapEvent::Source source)
{
    if (setCameraState(centre, zoom))
        report(kind, source);
}

void SlippyMap::report(MapEvent::Kind kind, MapEvent::Source source, const QPointF &point,
                       const QGeoCoordinate &coordinate)
{
    // Events are dropped before the first layout or when no controller is set.
    if (!m_laidOut || !m_controller)
        return;
    m_controller->publish(this, MapEvent{kind, source, currentCamera(), point, coordinate});
}

WorldPoint SlippyMap::centreKeeping(const WorldPoint &anchor, const QPointF &at, double zoom) const
{
    // Places the centre so that `anchor` sits at screen point `at` at the clamped zoom: the pixel
    // offset of `at` from the view's centre is divided by worldSize. Example: `at` 100 px right of
    // centre with scale 1024 gives centre x = anchor.x - 100/1024 ≈ anchor.x - 0.098.
    const double scale = nimbrel::map::worldSize(clampZoom(zoom));
    return {anchor.x - (at.x() - width() / 2) / scale, anchor.y - (at.y() - height() / 2) / scale};
}

void SlippyMap::panBy(const QPointF &delta, MapEvent::Source source)
{
    // Content moved by delta pixels moves the centre the opposite way by delta / worldSize at the
    // current zoom.
    const double scale = nimbrel::map::worldSize(m_zoom);
    moveAndReport({m_centre.x - delta.x() / scale, m_centre.y - delta.y() / scale}, m_zoom, MapEvent::Kind::Move,
                  source);
}

void SlippyMap::zoomAbout(const QPointF &point, double zoom, MapEvent::Kind kind, MapEvent::Source source)
{
    // The anchor is read at the current zoom, before the move, so the point under the cursor stays
    // put.
    const WorldPoint anchor = currentCamera().screenToWorld(point);
    moveAndReport(centreKeeping(anchor, point, zoom), zoom, kind, source);
}

QSGNode *SlippyMap::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    // A transform node at the root keeps the software renderer placing late children right.
    auto *root = static_cast<QSGTransformNode *>(node);
    if (!root) {
        root = new QSGTransformNode;
        root->appendChildNode(window()->createRectangleNode());
    }
    auto *background = static_cast<QSGRectangleNode *>(root->firstChild());
    background->setRect(boundingRect());
    background->setColor(m_backgroundColor);
    return root;
}

bool SlippyMap::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture && m_interactive) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // log2(1 + value) turns the gesture's incremental scale into zoom levels: a value of 1
            // (doubling) adds one level, and a value of 0 adds none.
            zoomAbout(gesture->position(), m_zoom + std::log2(1 + gesture->value()), MapEvent::Kind::Move,
                      MapEvent::Source::pinch);
            return true;
        }
    }
    return QQuickItem::event(event);
}

void SlippyMap::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive) {
        event->ignore();
        return;
    }
    // Takes focus so that arrow keys reach keyPressEvent after a click.
    forceActiveFocus(Qt::MouseFocusReason);
    pointerPress(event->position(), false);
}

void SlippyMap::mouseMoveEvent(QMouseEvent *event)
{
    pointerMove(event->position());
}

void SlippyMap::mouseReleaseEvent(QMouseEvent *event)
{
    pointerRelease(event->position());
}

void SlippyMap::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press has already been seen; taps are told apart by the map's own clock.
    event->setAccepted(m_interactive);
}

void SlippyMap::mouseUngrabEvent()
{
    pointerCancel();
}

void SlippyMap::touchEvent(QTouchEvent *event)
{
    if (!m_interactive) {
        event->ignore();
        return;
    }
    if (event->type() == QEvent::TouchCancel) {
        pointerCancel();
        pinchEnd();
        return;
    }
    // Only fingers still down are counted, so a finger lifting in this event no longer counts
    // toward a pinch.
    QList<QPointF> held;
    for (const QEventPoint &point : event->points())
        if (point.state() != QEventPoint::Released)
            held.append(point.position());

    // With two or more fingers, the first two drive a pinch. Any single-pointer gesture is
    // cancelled and marked ignored until every finger is up.
    if (held.size() >= 2) {
        if (m_pointer != PointerState::ignored) {
            pointerCancel();
            m_pointer = PointerState::ignored;
        }
        pinchUpdate(held.at(0), held.at(1));
    } else if (m_pinch.tracking) {
        pinchEnd();
    } else if (m_pointer != PointerState::ignored && !event->points().isEmpty()) {
        const QEventPoint &point = event->points().constFirst();
        switch (point.state()) {
        case QEventPoint::Pressed:
            forceActiveFocus(Qt::MouseFocusReason);
            pointerPress(point.position(), true);
            break;
        case QEventPoint::Released:
            pointerRelease(point.position());
            break;
        default:
            pointerMove(point.position());
            break;
        }
    }
    // The gesture that lifted one of two fingers waits until every finger is up.
    if (event->type() == QEvent::TouchEnd && m_pointer == PointerState::ignored)
        m_pointer = PointerState::idle;
    event->accept();
}

void SlippyMap::touchUngrabEvent()
{
    pointerCancel();
    pinchEnd();
}

void SlippyMap::wheelEvent(QWheelEvent *event)
{
    // angleDelta is in eighths of a degree, and 120 is one standard notch. One notch therefore
    // changes the zoom by wheelZoomPerNotch, 0.5 levels, about the cursor.
    const int delta = event->angleDelta().y();
    if (!m_interactive || delta == 0) {
        event->ignore();
        return;
    }
    stopAnimations();
    zoomAbout(event->position(), m_zoom + wheelZoomPerNotch * delta / 120.0, MapEvent::Kind::ScrollWheelZoom,
              MapEvent::Source::scrollWheel);
}

void SlippyMap::keyPressEvent(QKeyEvent *event)
{
    QPointF delta;
    // A positive delta moves the content right or down, so Left shows more to the west and Up more
    // to the north.
    switch (event->key()) {
    case Qt::Key_Left:
        delta = {keyPanStep, 0};
        break;
    case Qt::Key_Right:
        delta = {-keyPanStep, 0};
        break;
    case Qt::Key_Up:
        delta = {0, keyPanStep};
        break;
    case Qt::Key_Down:
        delta = {0, -keyPanStep};
        break;
    default:
        event->ignore();
        return;
    }
    if (!m_interactive) {
        event->ignore();
        return;
    }
    panBy(delta, MapEvent::Source::keyboard);
}

void SlippyMap::pointerPress(const QPointF &position, bool touch)
{
    stopAnimations();
    const qint64 now = m_clock->now();
    m_pointerIsTouch = touch;
    m_pressPosition = m_lastPosition = position;
    m_velocitySamples.clear();
    recordVelocitySample(position);
    // A press counts as the second tap only while a tap is waiting, no more than
    // doubleTapIntervalMs after its release and within doubleTapSlop pixels of it.
    m_secondTap = m_tapPending && now - m_tapReleaseMs <= doubleTapIntervalMs &&
                  distance(position, m_tapPosition) <= doubleTapSlop;
    // A press elsewhere makes the waiting tap a single one.
    if (m_tapPending && !m_secondTap)
        onTapTimeout(m_tapToken);
    m_pointer = PointerState::pressed;
    // The token ties the long-press callback to this press. Moving past the slop, releasing or
    // cancelling bumps m_pressToken, and the callback then returns early. A second tap never
    // starts a long press.
    const int token = ++m_pressToken;
    if (!m_secondTap)
        m_clock->callAfter(longPressMs, this, [this, token] { onLongPressTimeout(token); });
}

void SlippyMap::pointerMove(const QPointF &position)
{
    switch (m_pointer) {
    case PointerState::pressed: {
        // Touch gets a larger slop than a mouse before a press turns into a drag.
        if (distance(position, m_pressPosition) <= (m_pointerIsTouch ? touchSlop : mouseSlop))
            return;
        ++m_pressToken; // this press can no longer become a long press
        // Only with touch does a second tap that moves become a zoom drag; with a mouse it is a
        // plain drag. Bumping m_tapToken stops the waiting first tap from being reported.
        if (m_secondTap && m_pointerIsTouch) {
            m_tapPending = false;
            ++m_tapToken;
            m_pointer = PointerState::doubleTapDragging;
            m_doubleTapDragStartZoom = m_zoom;
            m_doubleTapDragOriginY = position.y();
            m_doubleTapDragAnchor = currentCamera().screenToWorld(m_pressPosition);
        } else {
            m_pointer = PointerState::dragging;
            // Pans from the press position, so the distance moved within the slop is not lost.
            panBy(position - m_lastPosition, MapEvent::Source::drag);
            recordVelocitySample(position);
        }
        break;
    }
    case PointerState::dragging:
        panBy(position - m_lastPosition, MapEvent::Source::drag);
        recordVelocitySample(position);
        break;
    case PointerState::doubleTapDragging: {
        // Dragging down zooms in, about the point of the second tap.
        const double zoom =
            m_doubleTapDragStartZoom + (position.y() - m_doubleTapDragOriginY) / doubleTapDragPixelsPerZoom;
        moveAndReport(centreKeeping(m_doubleTapDragAnchor, m_pressPosition, zoom), zoom, MapEvent::Kind::Move,
                      MapEvent::Source::doubleTapDrag);
        break;
    }
    default:
        return;
    }
    // Reached only by the states that moved the map; pressed within the slop returns earlier.
    m_lastPosition = position;
}

void SlippyMap::pointerRelease(const QPointF &position)
{
    const PointerState state = m_pointer;
    m_pointer = PointerState::idle;
    // Bumping the token cancels any pending long-press callback for this press.
    ++m_pressToken;
    switch (state) {
    case PointerState::pressed:
        if (m_secondTap) {
            m_tapPending = false;
            ++m_tapToken;
            // A second tap released without moving cancels the waiting tap and animates one zoom
            // level in.
            startDoubleTapZoom(position);
        } else {
            // Told only once no second tap has come within the interval.
            m_tapPending = true;
            m_tapPosition = position;
            // The coordinate is captured at release, so a camera move during the wait does not
            // change what is reported.
            m_tapCoordinate = currentCamera().screenToGeo(position);
            m_tapReleaseMs = m_clock->now();
            const int token = ++m_tapToken;
            m_clock->callAfter(doubleTapIntervalMs, this, [this, token] { onTapTimeout(token); });
        }
        break;
    case PointerState::dragging: {
        recordVelocitySample(position);
        const QPointF velocity = releaseVelocity();
        // Faster than flingMinSpeed, the map coasts and the fling reports the MoveEnd. Slower, the
        // drag ends here.
        if (std::hypot(velocity.x(), velocity.y()) > flingMinSpeed)
            startFling(velocity);
        else
            report(MapEvent::Kind::MoveEnd, MapEvent::Source::drag);
        break;
    }
    case PointerState::doubleTapDragging:
        report(MapEvent::Kind::MoveEnd, MapEvent::Source::doubleTapDrag);
        break;
    default:
        // A long press or an ignored pointer releases with nothing reported.
        break;
    }
    m_secondTap = false;
}

void SlippyMap::pointerCancel()
{
    const PointerState state = m_pointer;
    m_pointer = PointerState::idle;
    m_secondTap = false;
    ++m_pressToken;
    if (state == PointerState::dragging)
        report(MapEvent::Kind::MoveEnd, MapEvent::Source::drag);
    else if (state == PointerState::doubleTapDragging)
        report(MapEvent::Kind::MoveEnd, MapEvent::Source::doubleTapDrag);
}

void SlippyMap::recordVelocitySample(const QPointF &position)
{
    constexpr qint64 windowMs = 100;
    const qint64 now = m_clock->now();
    m_velocitySamples.push_back({now, position});
    // Keeps the samples from the last 100 ms, but never fewer than two, so a slow drag still gives
    // a velocity.
    while (m_velocitySamples.size() > 2 && now - m_velocitySamples.front().timeMs > windowMs)
        m_velocitySamples.pop_front();
}

QPointF SlippyMap::releaseVelocity() const
{
    if (m_velocitySamples.size() < 2)
        return {};
    const VelocitySample &first = m_velocitySamples.front();
    const VelocitySample &last = m_velocitySamples.back();
    const qint64 elapsedMs = last.timeMs - first.timeMs;
    // A pointer that rested before it was lifted does not fling.
    if (elapsedMs <= 0 || m_clock->now() - m_velocitySamples[m_velocitySamples.size() - 2].timeMs > 100)
        return {};
    // The displacement between the oldest and newest samples, per second. Example: 60 px over 50
    // ms gives 1200 px/s.
    return (last.position - first.position) * (1000.0 / elapsedMs);
}

void SlippyMap::onLongPressTimeout(int token)
{
    // A stale token or a pointer that already moved or lifted means this callback is no longer for
    // the current press.
    if (token != m_pressToken || m_pointer != PointerState::pressed)
        return;
    m_pointer = PointerState::longPressed;
    const QGeoCoordinate coordinate = currentCamera().screenToGeo(m_pressPosition);
    emit longPressed(m_pressPosition, coordinate);
    report(MapEvent::Kind::LongPress, MapEvent::Source::longPress, m_pressPosition, coordinate);
}

void SlippyMap::onTapTimeout(int token)
{
    // Also called directly by pointerPress with the current token, which reports the waiting tap
    // at once.
    if (token != m_tapToken || !m_tapPending)
        return;
    m_tapPending = false;
    emit tapped(m_tapPosition, m_tapCoordinate);
    report(MapEvent::Kind::Tap, MapEvent::Source::tap, m_tapPosition, m_tapCoordinate);
}

void SlippyMap::pinchUpdate(const QPointF &a, const QPointF &b)
{
    const QPointF focal = (a + b) / 2;
    const double spread = distance(a, b);
    if (spread <= 0)
        return;
    // The first update only records a start. Until the spread changes by pinchZoomThreshold levels
    // (a ratio of about 1.41) or the focal point moves pinchMoveThreshold pixels, updates do
    // nothing. Crossing either re-measures from the current fingers and activates the pinch.
    if (!m_pinch.tracking || !m_pinch.active) {
        const bool passed = m_pinch.tracking &&
                            (std::abs(std::log2(spread / m_pinch.startDistance)) >= pinchZoomThreshold ||
                             distance(focal, m_pinch.startFocal) >= pinchMoveThreshold);
        if (m_pinch.tracking && !passed)
            return;
        // Start, or win the race: measure from here so that the camera does not jump.
        m_pinch.active = m_pinch.tracking;
        m_pinch.tracking = true;
        m_pinch.startDistance = spread;
        m_pinch.startFocal = focal;
        m_pinch.startZoom = m_zoom;
        m_pinch.anchor = currentCamera().screenToWorld(focal);
        return;
    }
    // Doubling the spread adds one zoom level, and centreKeeping holds the anchor under the focal
    // point, so moving both fingers pans as well.
    const double zoom = m_pinch.startZoom + std::log2(spread / m_pinch.startDistance);
    moveAndReport(centreKeeping(m_pinch.anchor, focal, zoom), zoom, MapEvent::Kind::Move, MapEvent::Source::pinch);
}

void SlippyMap::pinchEnd()
{
    const bool wasActive = m_pinch.active;
    m_pinch = {};
    if (wasActive)
        report(MapEvent::Kind::MoveEnd, MapEvent::Source::pinch);
}

void SlippyMap::startFling(const QPointF &velocity)
{
    constexpr double stopSpeed = 20; // px/s
    const double speed = std::hypot(velocity.x(), velocity.y());
    // Clamps the speed to flingMaxSpeed but keeps the direction.
    const QPointF initial = speed > flingMaxSpeed ? velocity * (flingMaxSpeed / speed) : velocity;
    const double initialSpeed = std::min(speed, flingMaxSpeed);
    const double tau = flingTimeConstantMs;
    // Runs until the decayed speed v0·e^(-t/tau) reaches stopSpeed, so t = tau·ln(v0/20). Example:
    // 6000 px/s gives 325·ln 300 ≈ 1854 ms. Callers pass speeds above flingMinSpeed, so the
    // duration is positive.
    const int durationMs = int(std::ceil(tau * std::log(initialSpeed / stopSpeed)));
    // Exponential decay: the distance travelled after t ms is v0 * tau * (1 - e^(-t/tau)).
    const auto travelled = [initial, tau](double ms) { return initial * (tau / 1000.0) * (1 - std::exp(-ms / tau)); };
    // Each frame pans only by the part travelled since the last one, measured against
    // m_flingTravelled.
    m_flingTravelled = {};
    const auto moveTo = [this, travelled](double ms) {
        const QPointF at = travelled(ms);
        panBy(at - m_flingTravelled, MapEvent::Source::fling);
        m_flingTravelled = at;
    };
    m_fling = std::make_unique<ClockAnimation>(
        m_clock, durationMs, QEasingCurve(QEasingCurve::Linear),
        [moveTo, durationMs](double progress) { moveTo(progress * durationMs); },
        [this, moveTo, durationMs] {
            // Ends at the exact final distance before MoveEnd, whatever progress the last frame
            // had.
            moveTo(durationMs);
            report(MapEvent::Kind::MoveEnd, MapEvent::Source::fling);
        });
    m_fling->start();
}

void SlippyMap::startDoubleTapZoom(const QPointF &point)
{
    const double from = m_zoom;
    // One level in, clamped. At maxZoom, from equals to: the animation moves nothing but still
    // reports MoveEnd.
    const double to = clampZoom(m_zoom + 1);
    const WorldPoint anchor = currentCamera().screenToWorld(point);
    const auto zoomTo = [this, anchor, point](double zoom) {
        moveAndReport(centreKeeping(anchor, point, zoom), zoom, MapEvent::Kind::Move, MapEvent::Source::doubleTap);
    };
    m_zoomAnimation = std::make_unique<ClockAnimation>(
        m_clock, doubleTapZoomMs, QEasingCurve(QEasingCurve::OutCubic),
        [zoomTo, from, to](double t) { zoomTo(from + (to - from) * t); },
        [this, zoomTo, to] {
            zoomTo(to);
            report(MapEvent::Kind::MoveEnd, MapEvent::Source::doubleTap);
        });
    m_zoomAnimation->start();
}

void SlippyMap::stopAnimations()
{
    // Only an animation that was still running reports MoveEnd, naming its own source.
    for (ClockAnimation *animation : {m_fling.get(), m_zoomAnimation.get()}) {
        if (animation && animation->isRunning()) {
            animation->stop();
            report(MapEvent::Kind::MoveEnd,
                   animation == m_fling.get() ? MapEvent::Source::fling : MapEvent::Source::doubleTap);
        }
    }
}
