/*
 * Takes the route's record id, has the record service load the full record, builds its timeline,
 * positions and track length on a worker, and then shows it. Playing holds the frame clock's
 * frames and advances a millisecond playback time on each frame; every change of sample sets the
 * sample's properties and queues at most one panel render per event-loop turn. The panel's three
 * item models are created once and refilled at each render, which also runs on locale and theme
 * changes. The drag keeps its own position apart from the shown one.
 */
#include "flight_playback_controller.h"

#include "animation_clock.h"
#include "app_theme.h"
#include "flight_record_service.h"
#include "map_camera_controller.h"
#include "map_util.h"
#include "number_text.h"
#include "router.h"
#include "telemetry_data.h"
#include "telemetry_range.h"
#include "track_model.h"
#include "translator.h"
#include "ui_util.h"
#include "variant_list_model.h"
#include "worker.h"

#include <algorithm>
#include <cmath>

using nimbrel::NumberText::reading;

namespace {

// The roles of each section's item model, the keys that item() fills.
const QByteArrayList kItemRoles{"key", "label", "value", "icon", "color"};

QVariantMap item(const char *key, const QString &label, const QString &value, const char *icon, QColor color = {})
{
    return {{QStringLiteral("key"), QString::fromLatin1(key)},
            {QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("color"), color}};
}

// The label is the translation of the key itself.
QVariantMap item(const char *key, const QString &value, const char *icon, QColor color = {})
{
    return item(key, nimbrel::tr(key), value, icon, color);
}

// A value not recorded (not a number) is neither good nor bad: grey, as its "--" on the
// flight display.
FlightPlaybackController::Tone byThresholds(double value, int good, int bad)
{
    using Tone = FlightPlaybackController::Tone;
    if (std::isnan(value))
        return Tone::none;
    // Strictly above `good` is primary, strictly above `bad` the middle tone, anything else error:
    // with 50 and 20, a battery at 50 is middle and one at 20 is error.
    return value > good ? Tone::primary : value > bad ? Tone::middle : Tone::error;
}

} // namespace

FlightPlaybackController::Tone FlightPlaybackController::batteryTone(double percent)
{
    return byThresholds(percent, 50, 20);
}

FlightPlaybackController::Tone FlightPlaybackController::satelliteTone(int satellites)
{
    return byThresholds(satellites, 10, 5);
}

FlightPlaybackController::Tone FlightPlaybackController::linkTone(double percent)
{
    return byThresholds(percent, 80, 50);
}

QColor FlightPlaybackController::colorOf(Tone tone)
{
    const ThemeData &theme = AppTheme::colors();
    switch (tone) {
    case Tone::primary:
        return theme.primary;
    case Tone::middle:
        return theme.tertiary;
    case Tone::error:
        return theme.error;
    case Tone::none:
        return theme.textSecondary;
    }
    // Reached only for a value outside the four tones.
    return theme.text;
}

// The top page's id is taken once, here, and _close closes that page.
FlightPlaybackController::FlightPlaybackController(QVariant argument, FlightRecordService *recorder, QObject *parent)
    : QObject(parent),
      m_argument(std::move(argument)), m_recorder(recorder),
      m_pageId(nimbrel::Router::instance()->topPageId()),
      m_mapController(MapUtil::createMapController(this)),
      m_trackPoints(new TrackModel(this)),
      m_sections(new VariantListModel({"title", "items"}, this)),
      m_ownClock(new AnimationClock(this)),
      m_clock(m_ownClock)
{
    // One item model per panel section, three, matching the titles and item lists of _renderData.
    for (int i = 0; i < 3; ++i)
        m_sectionItems.append(new VariantListModel(kItemRoles, this));
    connect(m_clock, &AnimationClock::frame, this, &FlightPlaybackController::_onFrame);
    connect(&nimbrel::Translator::instance(), &nimbrel::Translator::localeChanged, this,
            &FlightPlaybackController::_renderData);
    connect(AppTheme::instance(), &AppTheme::themeChanged, this, &FlightPlaybackController::_renderData);
    // Renders at once, so the panel has its sections and rows before any record arrives.
    _renderData();
}

FlightPlaybackController::~FlightPlaybackController()
{
    // Playing holds the clock's frames; releasing here pairs that hold when the page goes while
    // playing.
    if (isPlaying() && m_clock)
        m_clock->releaseFrames();
}

void FlightPlaybackController::setClock(AnimationClock *clock)
{
    // While playing, stops on the old clock and starts again on the new one, so the frame hold and
    // the last frame time both move to the new clock.
    const bool playing = isPlaying();
    if (playing)
        _stop();
    disconnect(m_clock, &AnimationClock::frame, this, &FlightPlaybackController::_onFrame);
    m_clock = clock;
    connect(m_clock, &AnimationClock::frame, this, &FlightPlaybackController::_onFrame);
    if (playing)
        togglePlayback();
}

void FlightPlaybackController::onInit()
{
    setPanelPosition(0.0);
    setHandleOnLeft(false);
    _load();
}

// The page is still being entered: what closes it comes on a later turn.
void FlightPlaybackController::_load()
{
    FlightRecordService *recorder = m_recorder;
    // Every outcome that ends the load is queued; only a non-text argument shows the load-failed
    // toast, while no service or no record closes the page silently.
    if (m_argument.typeId() != QMetaType::QString) {
        QMetaObject::invokeMethod(this, &FlightPlaybackController::_failLoad, Qt::QueuedConnection);
        return;
    }
    if (!recorder) {
        QMetaObject::invokeMethod(this, [this] { _loaded(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // The id text is handed to the service, whose answer arrives through _loaded.
    recorder->loadFullRecord(m_argument.toString(), this,
                             [this](std::optional<FlightRecord> record) { _loaded(std::move(record)); });
}

void FlightPlaybackController::_failLoad()
{
    setIsLoading(false);
    UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("flight.playback.error.load_failed")));
    _close();
}

void FlightPlaybackController::_close()
{
    nimbrel::Router::instance()->closePage(m_pageId);
}

// What a record needs before it shows is made on a worker too: an hour of samples has
// 36 000 track segments to measure.
void FlightPlaybackController::_loaded(std::optional<FlightRecord> record)
{
    if (!record) {
        setIsLoading(false);
        _close();
        return;
    }
    // The record moves into the worker task; _show gets the finished Playback back.
    nimbrel::runInWorker(
        this, [record = std::move(*record)]() mutable { return Playback::of(std::move(record)); },
        [this](Playback playback) { _show(std::move(playback)); });
}

FlightPlaybackController::Playback FlightPlaybackController::Playback::of(FlightRecord record)
{
    Playback playback;
    playback.timeline = PlaybackTimeline(record.points, record.startTime);
    playback.positions.reserve(record.points.size());
    for (const FlightDataPoint &point : std::as_const(record.points))
        playback.positions.append(point.position);
    // The track's length is measured here, off the GUI thread, and passed to the track model with
    // the positions.
    playback.trackMetres = TrackModel::lengthOf(playback.positions);
    // The record moves last, after the timeline and the positions have read its points.
    playback.record = std::move(record);
    return playback;
}

void FlightPlaybackController::_show(Playback playback)
{
    m_record = std::move(playback.record);
    m_timeline = std::move(playback.timeline);
    // hasRecord is set even for a record without samples; then no home, centre or sample is set
    // and currentIndex stays -1.
    m_trackPoints->setPoints(playback.positions, playback.trackMetres);
    setHasRecord(true);
    setTotalTimeText(formatTime(m_timeline.durationMs()));
    if (!playback.positions.isEmpty()) {
        setHomePosition(playback.positions.constFirst());
        setMapCenter(playback.positions.constFirst());
        _showSample(0);
    }
    // Renders now for the record's statistics; the render _showSample queued runs again on the
    // next turn.
    _renderData();
    setIsLoading(false);
}

void FlightPlaybackController::togglePlayback()
{
    if (!m_record || m_timeline.sampleCount() == 0)
        return;
    if (isPlaying()) {
        _stop();
        return;
    }
    // From the last sample playing starts over: with 100 samples at index 99, the time goes back
    // to 0 and sample 0 shows.
    if (currentIndex() >= m_timeline.sampleCount() - 1) {
        m_playbackMs = 0;
        _showSample(0);
    }
    // The clock's time is taken at the press, so the first frame adds only what passed since.
    m_lastFrameMs = m_clock->now();
    setIsPlaying(true);
    m_clock->holdFrames();
}

void FlightPlaybackController::_stop()
{
    setIsPlaying(false);
    m_clock->releaseFrames();
}

void FlightPlaybackController::_onFrame()
{
    // A frame that comes while paused changes nothing.
    if (!isPlaying())
        return;
    const qint64 now = m_clock->now();
    // Elapsed clock time times the speed: 40 ms between frames at 2.0 adds 80 ms of playback.
    m_playbackMs += double(now - m_lastFrameMs) * playbackSpeed();
    m_lastFrameMs = now;
    // At or past the end, the time clamps to the duration and the last sample shows before playing
    // stops, so the next press starts over.
    if (m_playbackMs >= double(m_timeline.durationMs())) {
        m_playbackMs = double(m_timeline.durationMs());
        _showSample(m_timeline.sampleCount() - 1);
        _stop();
        return;
    }
    _showSample(m_timeline.sampleAt(m_playbackMs));
}

void FlightPlaybackController::setPlaybackSpeed(double speed)
{
    // Only an exact member of speeds is taken; 3.0, for one, is ignored.
    if (std::find(std::begin(speeds), std::end(speeds), speed) == std::end(speeds))
        return;
    _setPlaybackSpeed(speed);
    if (isPlaying())
        togglePlayback();
}

void FlightPlaybackController::seekTo(double fraction)
{
    if (!m_record || m_timeline.sampleCount() == 0 || !std::isfinite(fraction))
        return;
    // NaN and infinities are refused above; other fractions clamp, so 1.5 seeks to the end and
    // -0.2 to the start.
    m_playbackMs = std::clamp(fraction, 0.0, 1.0) * double(m_timeline.durationMs());
    _showSample(m_timeline.sampleAt(m_playbackMs));
}

QString FlightPlaybackController::formatTime(qint64 ms)
{
    // Whole seconds, negatives as 0: 3 725 000 ms is 3725 s, "2:05" padded to "02:05" after the
    // hours, so "1:02:05"; 65 000 ms is "1:05".
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    const qint64 hours = seconds / 3600;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg((seconds % 3600) / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours == 0)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds.rightJustified(5, QLatin1Char('0')));
}

QString FlightPlaybackController::formatCurrentTime() const
{
    if (!m_record || currentIndex() < 0)
        return QStringLiteral("0:00");
    return formatTime(m_timeline.timeOf(currentIndex()));
}

void FlightPlaybackController::_showSample(int index)
{
    // The shown sample, or one out of range, returns at once: nothing is set and no render is
    // queued.
    if (index < 0 || index >= m_timeline.sampleCount() || index == currentIndex())
        return;
    const FlightDataPoint &sample = m_record->points.at(index);
    setCurrentIndex(index);
    // A stored value outside what its field can be (a damaged store) is no value, as NaN is.
    using TelemetryRange::checked;
    using Field = TelemetryRange::Field;
    // A position off the globe shows as an invalid coordinate, and the camera does not follow it.
    const bool placed = TelemetryRange::onTheGlobe(sample.position);
    setCurrentPosition(placed ? sample.position : QGeoCoordinate());
    setHeading(checked(Field::heading, sample.heading));
    setAltitude(checked(Field::altitude, sample.absoluteAltitude));
    setRelativeAltitude(checked(Field::altitude, sample.relativeAltitude));
    setGroundSpeed(checked(Field::speed, sample.groundSpeed));
    setAirSpeed(checked(Field::speed, sample.airSpeed));
    setVerticalSpeed(checked(Field::verticalSpeed, sample.verticalSpeed));
    setPitch(sample.pitch);
    setRoll(sample.roll);
    setBatteryVoltage(checked(Field::voltage, sample.batteryVoltage));
    setBatteryCurrent(checked(Field::current, sample.current));
    setBatteryRemaining(checked(Field::batteryLevel, sample.batteryLevel));
    setRssi(sample.rssi);
    setLinkQuality(sample.linkQuality);
    // A count outside what a receiver reports becomes kNoSatelliteCount, which the panel shows as
    // no value.
    setSatelliteCount(TelemetryRange::contains(Field::satellites, sample.satelliteCount) ? sample.satelliteCount
                                                                                        : kNoSatelliteCount);
    setDistanceFromHome(sample.distance);
    // A HEARTBEAT gives the mode and the arm state together: a sample from before the
    // first one has neither.
    setArmStateKnown(sample.flightMode != TelemetryData::unknownText());
    setArmed(sample.armed);
    const qint64 duration = m_timeline.durationMs();
    // A zero duration gives progress 0 instead of a division by zero.
    setProgress(duration > 0 ? double(m_timeline.timeOf(index)) / double(duration) : 0.0);
    setCurrentTimeText(formatCurrentTime());
    // Following keeps the camera's zoom and waits until the map has a camera.
    if (isFollowingAircraft() && placed)
        if (const auto camera = m_mapController->camera())
            m_mapController->moveTo(sample.position, camera->zoom);
    _scheduleRender();
}

// The panel's texts are made once per turn, however many samples a turn went through.
void FlightPlaybackController::_scheduleRender()
{
    if (m_renderPending)
        return;
    m_renderPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before rendering, so any later sample change queues a new render.
            m_renderPending = false;
            _renderData();
        },
        Qt::QueuedConnection);
}

void FlightPlaybackController::_renderData()
{
    // Without a record a default FlightRecord supplies the statistics.
    const FlightRecord none;
    const FlightRecord &record = m_record ? *m_record : none;
    const QString m = QStringLiteral(" m"), kmh = QStringLiteral(" km/h"), degree = QStringLiteral("°");
    // Voltage and remaining share one colour, both by the remaining percentage.
    const QColor batteryColor = colorOf(batteryTone(batteryRemaining()));
    const QColor linkColor = colorOf(linkTone(linkQuality()));
    const ThemeData &theme = AppTheme::colors();
    // Three lists in the order of titles and m_sectionItems: statistics, the sample's values, its
    // position.
    const QList<QList<QVariantMap>> items{
        {
            item("flight.playback.flight_time", formatCurrentTime(), "schedule"),
            item("flight.playback.flight_distance", reading(record.totalDistance, 1, m), "straighten"),
            item("flight.playback.max_altitude",
                 reading(TelemetryRange::checked(TelemetryRange::Field::altitude, record.maxAltitude), 1, m), "height"),
            item("flight.playback.max_speed",
                 reading(TelemetryRange::checked(TelemetryRange::Field::speed, record.maxSpeed), 1, kmh), "speed"),
        },
        {
            item("flight.playback.altitude", reading(altitude(), 1, m), "terrain"),
            item("flight.playback.relative_altitude", reading(relativeAltitude(), 1, m), "height"),
            item("flight.playback.ground_speed", reading(groundSpeed(), 1, kmh), "speed"),
            item("flight.playback.air_speed", reading(airSpeed(), 1, kmh), "air"),
            item("flight.playback.vertical_speed", reading(verticalSpeed(), 1, QStringLiteral(" m/s")),
                 "swap_vert"),
            item("flight.playback.heading", reading(heading(), 0, degree), "explore"),
            item("flight.playback.pitch", reading(pitch(), 1, degree), "flight_takeoff"),
            item("flight.playback.roll", reading(roll(), 1, degree), "rotate_right"),
            item("flight.playback.battery_voltage", reading(batteryVoltage(), 2, QStringLiteral(" V")),
                 "battery_full", batteryColor),
            item("flight.playback.battery_current", reading(batteryCurrent(), 2, QStringLiteral(" A")), "bolt"),
            item("flight.playback.battery_remaining", reading(batteryRemaining(), 0, QStringLiteral("%")),
                 "battery_std", batteryColor),
            item("flight.playback.distance_from_home", reading(distanceFromHome(), 1, m), "home"),
            item("flight.playback.satellite_count",
                 satelliteCount() == kNoSatelliteCount ? nimbrel::NumberText::noValue()
                                                       : QString::number(satelliteCount()),
                 "satellite_alt",
                 colorOf(satelliteTone(satelliteCount()))),
            // The record's RSSI is a percentage, as the telemetry record keeps it.
            item("rssi", QStringLiteral("RSSI"), reading(rssi(), 0, QStringLiteral("%")), "signal_cellular_alt",
                 colorOf(linkTone(rssi()))),
            item("flight.playback.link_quality", reading(linkQuality(), 0, QStringLiteral("%")), "wifi",
                 linkColor),
            item("flight.playback.arm_state",
                 !armStateKnown() ? nimbrel::NumberText::noValue()
                                  : nimbrel::tr(armed() ? QStringLiteral("flight.playback.armed")
                                                        : QStringLiteral("flight.playback.disarmed")),
                 armed() ? "lock_open" : "lock", armed() ? theme.primary : theme.textSecondary),
        },
        {
            item("flight.playback.latitude", reading(currentPosition().latitude(), 6, {}), "my_location"),
            item("flight.playback.longitude", reading(currentPosition().longitude(), 6, {}), "language"),
        },
    };
    static const char *const titles[] = {"flight.playback.basic_info", "flight.playback.realtime_data",
                                         "flight.playback.position_info"};
    QList<QVariantMap> sections;
    // The models are refilled in place, so each section map keeps the same model and only the
    // section titles are retranslated.
    for (int i = 0; i < m_sectionItems.size(); ++i) {
        m_sectionItems.at(i)->setRows(items.at(i));
        sections.append({{QStringLiteral("title"), nimbrel::tr(titles[i])},
                         {QStringLiteral("items"), QVariant::fromValue(m_sectionItems.at(i))}});
    }
    m_sections->setRows(sections);
}

void FlightPlaybackController::toggleFollowAircraft()
{
    setIsFollowingAircraft(!isFollowingAircraft());
    if (isFollowingAircraft() && currentIndex() >= 0)
        if (const auto camera = m_mapController->camera())
            m_mapController->moveTo(currentPosition(), camera->zoom);
}

void FlightPlaybackController::onMapReady()
{
    setIsMapReady(true);
    // mapCenter stays invalid until a record with samples shows, and the map then stays as it
    // opened.
    if (mapCenter().isValid())
        m_mapController->moveTo(mapCenter(), readyZoom);
}

double FlightPlaybackController::panelRightDock() const
{
    // Clamped at 0: a panel wider than the page has both docks at 0.
    return std::max(0.0, m_viewWidth - m_panelSpan);
}

void FlightPlaybackController::_place(double position)
{
    setPanelPosition(position);
    // The handle moves to the left once the edge passes the middle: on a 1000 px page, at 600.
    setHandleOnLeft(position > m_viewWidth / 2);
}

void FlightPlaybackController::_dockAt(double position)
{
    m_dragPosition = position;
    _place(position);
}

// The drag's own position goes on under a dock, so that steps of a few pixels can leave it.
void FlightPlaybackController::updatePanelPosition(double dx)
{
    // Positions off either end are dropped and the drag stays put; e.g. right dock 700: a drag at
    // 650 shows at 700, dx -10 reaches 640 and still shows docked, a further -100 frees it at 540.
    const double position = m_dragPosition + dx;
    const double right = panelRightDock();
    if (!std::isfinite(position) || position < 0 || position > right)
        return;
    m_dragPosition = position;
    if (position < dockReach)
        _place(0);
    else if (position > right - dockReach)
        _place(right);
    else
        _place(position);
}

void FlightPlaybackController::snapPanel(double velocity)
{
    const double right = panelRightDock();
    // Faster than flingSpeed docks towards the motion, +300 px/s right and -300 left; slower docks
    // to the half the panel is in.
    if (std::abs(velocity) > flingSpeed)
        _dockAt(velocity > 0 ? right : 0);
    else
        _dockAt(panelPosition() > right / 2 ? right : 0);
}

void FlightPlaybackController::setViewWidth(double width, double panelSpan)
{
    const double oldRight = panelRightDock();
    // Docked right means at or past the old right dock and not at 0: width 1000 to 1200 with span
    // 300 moves a panel at 700 to 900, while one at 400 stays.
    const bool dockedRight = panelPosition() > 0 && panelPosition() >= oldRight;
    m_viewWidth = std::max(0.0, width);
    m_panelSpan = panelSpan;
    const double right = panelRightDock();
    _dockAt(dockedRight ? right : std::min(panelPosition(), right));
}

QString FlightPlaybackController::speedLabel(double speed)
{
    return QStringLiteral("x") + nimbrel::NumberText::shortest(speed);
}

QVariantList FlightPlaybackController::_playbackSpeeds() const
{
    QVariantList list;
    // The offered speeds as a list QML reads.
    for (double speed : speeds)
        list.append(speed);
    return list;
}
