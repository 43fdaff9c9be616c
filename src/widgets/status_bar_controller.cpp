/*
 * Builds the status bar's read-outs from a TelemetryService and an AppState and hands them to the
 * view: fifteen tiles through a VariantListModel and four indicators as maps. Watches on the
 * record, its track points, the settings and the link status only ask a RenderPacer for a render,
 * so a burst of changes becomes one call to _render. _render picks the style first, since row()
 * and _withoutLiveValue read it, then rebuilds the tiles and indicators and emits renderedChanged
 * only when the style, an indicator or the form changed. Taps open selectors whose answers go back
 * to AppState or, for arm and mode, to the service as commands.
 */
#include "status_bar_controller.h"

#include "app_state.h"
#include "app_theme.h"
#include "command_feedback.h"
#include "flight_dialogs.h"
#include "flight_mode.h"
#include "number_text.h"
#include "property_watch.h"
#include "render_pacer.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "translator.h"
#include "variant_list_model.h"

#include <cmath>

using nimbrel::NumberText::fixed;
using nimbrel::NumberText::reading;

namespace {

// The record fields the bar shows.
const QByteArrayList kRecordFields{
    "batteryVoltage", "usedMah",   "current",       "groundSpeed",   "airSpeed", "relativeAltitude",
    "absoluteAltitude", "distance", "throttle",     "windDirection", "windSpeed", "verticalSpeed",
    "heading",        "pitch",     "roll",          "satelliteCount", "rssi",    "linkQuality",
    "armed",          "flightMode",
};
// Settings that change what the tiles show or how they are laid out; a change to any of them
// reaches the bar through m_settingsWatch.
const QByteArrayList kSettings{"isVerticalStatusBar", "useGroundSpeed", "useRelativeAltitude", "useRssi",
                               "batteryCells"};

// Only a live link counts: both no link yet and a lost link are not live here.
bool isLive(const TelemetryService &service)
{
    return service.linkStatus() == TelemetryService::LinkStatus::live;
}

QString minutesAndSeconds(int seconds)
{
    // Seconds are zero-padded to two digits after the minutes, so 125 seconds reads 2:05 and 600
    // reads 10:00.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The pacer is created first because each watch's callback only calls m_pacer->request(); the
// pacer decides when _render runs.
StatusBarController::StatusBarController(QObject *parent)
    : QObject(parent),
      m_pacer(new nimbrel::RenderPacer(this, [this] { _render(); })),
      m_recordWatch(new nimbrel::PropertyWatch(this, [this] { m_pacer->request(); })),
      m_trackWatch(new nimbrel::PropertyWatch(this, [this] { m_pacer->request(); })),
      m_settingsWatch(new nimbrel::PropertyWatch(this, [this] { m_pacer->request(); })),
      m_linkWatch(new nimbrel::PropertyWatch(this, [this] {
          // The one-second clock is started or stopped on each link status change before the new
          // status is queued for rendering.
          _followLinkLoss();
          m_pacer->request();
      })),
      m_lostClock(new QTimer(this)),
      m_items(new VariantListModel(
          {"key", "icon", "label", "value", "unit", "iconColor", "valueColor", "tappable"}, this))
{
    // The operator's own choices, made on pages over the bar: rendered at once, hidden or not,
    // so that the home page beneath already speaks the new language.
    connect(AppTheme::instance(), &AppTheme::themeChanged, this, [this] { _render(); });
    connect(&nimbrel::Translator::instance(), &nimbrel::Translator::localeChanged, this, [this] { _render(); });
    // One tick a second keeps the M:SS age on the arm and mode tiles current; a tick only asks for
    // a render.
    m_lostClock->setInterval(1000);
    connect(m_lostClock, &QTimer::timeout, this, [this] { m_pacer->request(); });
    // A first render with neither service set gives no tiles and empty indicator maps, so the view
    // has defined values from the start.
    _render();
}

// The age counts only while the link is lost and the bar is shown.
void StatusBarController::_followLinkLoss()
{
    // A null service counts as not lost, which stops the clock.
    const bool lost = m_telemetry && m_telemetry->linkStatus() == TelemetryService::LinkStatus::lost;
    // Nothing is rendered while the bar is hidden, so ticks would be wasted then; setShown calls
    // this again so the clock resumes when the bar returns.
    if (lost && m_pacer->isShown()) {
        if (!m_lostClock->isActive())
            m_lostClock->start();
    } else {
        m_lostClock->stop();
    }
}

void StatusBarController::setTelemetryService(TelemetryService *service)
{
    // Setting the same service again neither rewatches nor emits.
    if (service == m_telemetry)
        return;
    m_telemetry = service;
    TelemetryData *record = service ? service->telemetryData() : nullptr;
    m_recordWatch->watch(record, kRecordFields);
    // The track's count is watched on its own so the total distance tile follows new track points.
    m_trackWatch->watch(record ? record->trackPoints() : nullptr, {"count"});
    m_linkWatch->watch(service, {"linkStatus"});
    // Renders at once rather than through the pacer, so the tiles match the new service before the
    // signal goes out.
    _render();
    emit telemetryServiceChanged();
}

void StatusBarController::setAppState(AppState *state)
{
    if (state == m_appState)
        return;
    m_appState = state;
    // A new AppState is watched for the same settings the old one was.
    m_settingsWatch->watch(state, kSettings);
    _render();
    emit appStateChanged();
}

bool StatusBarController::renderPending() const
{
    return m_pacer->isPending();
}

bool StatusBarController::vertical() const
{
    // Without an AppState the bar takes the strip form.
    return m_appState && m_appState->isVerticalStatusBar();
}

QColor StatusBarController::_getStatusColor(double value, double t1, double t2, bool reversed)
{
    // Not a number always gives critical, whatever the thresholds or direction.
    if (std::isnan(value))
        return AppTheme::colors().critical;
    // Example, battery thresholds 12.0 and 11.2: 12.4 V is good, 11.5 V warning, 11.0 V critical.
    if (reversed ? value <= t1 : value >= t1)
        return AppTheme::colors().good;
    if (reversed ? value <= t2 : value >= t2)
        return AppTheme::colors().warning;
    return AppTheme::colors().critical;
}

QString StatusBarController::_getFlightModeIcon(const QString &mode)
{
    return FlightMode::getModeIcon(mode);
}

QColor StatusBarController::_getFlightModeColor(const QString &mode)
{
    const FlightMode::Entry *entry = FlightMode::findMode(mode);
    const StatusAccents &accents = AppTheme::colors().status;
    // A mode missing from FlightMode's table falls to other, the same as a known mode of that
    // kind, and gets the primary colour.
    switch (entry ? entry->kind : FlightMode::Kind::other) {
    case FlightMode::Kind::stabilize: return accents.modeStabilize;
    case FlightMode::Kind::loiter: return accents.modeLoiter;
    case FlightMode::Kind::returning: return accents.modeReturn;
    case FlightMode::Kind::automatic: return accents.modeAuto;
    case FlightMode::Kind::guided: return accents.modeGuided;
    case FlightMode::Kind::landing: return AppTheme::colors().critical;
    case FlightMode::Kind::other: break;
    }
    return AppTheme::colors().primary;
}

QString StatusBarController::totalDistanceText() const
{
    // Reached only from _generateStatusItems after its null checks, so the service and its record
    // exist here.
    const TrackModel *track = m_telemetry->telemetryData()->trackPoints();
    // Fewer than two points have no length to show.
    if (track->count() < 2)
        return QStringLiteral("0.00");
    const double kilometres = track->lengthMetres() / 1000;
    // Two decimals below 10 km and one from there: 4500 m reads 4.50, 12345 m reads 12.3.
    return fixed(kilometres, kilometres < 10 ? 2 : 1);
}

QList<StatusItemData> StatusBarController::_generateStatusItems() const
{
    // Without both services the model gets no rows at all.
    if (!m_telemetry || !m_appState)
        return {};
    const TelemetryData &d = *m_telemetry->telemetryData();
    const AppState &s = *m_appState;
    const int cells = s.batteryCells();
    // Zero or fewer cells give a cell voltage of not a number, which _getStatusColor marks
    // critical; 16.8 V over 4 cells gives 4.2 V, good.
    const double cellVoltage = cells > 0 ? d.batteryVoltage() / cells : std::nan("");
    const QColor batteryColor = _getStatusColor(d.batteryVoltage(), 12.0, 11.2);
    const QColor cellColor = _getStatusColor(cellVoltage, 3.8, 3.5);
    // Reversed, so lower is better: 8 A is good, 15 A warning, 25 A critical.
    const QColor currentColor = _getStatusColor(d.current(), 10.0, 20.0, true);
    // A blank before a climb keeps the digits from jumping when the sign comes and goes.
    const double climb = d.verticalSpeed();
    // 1.2 becomes " 1.2" while a non-finite climb gets no blank.
    const QString climbText = (std::isfinite(climb) && climb >= 0 ? QStringLiteral(" ") : QString()) + reading(climb, 1);
    const StatusAccents &accents = AppTheme::colors().status;
    // The label is translated at every build, so a locale change shows on the next render; the
    // unit is read as UTF-8 because it may hold the degree sign.
    const auto item = [](const char *key, const char *labelKey, QString value, const char *unit, QString icon,
                         QColor iconColor, std::optional<QColor> valueColor = {}, bool tappable = false) {
        return StatusItemData{QString::fromLatin1(key), std::move(icon), nimbrel::tr(labelKey),
                              std::move(value), QString::fromUtf8(unit), iconColor, valueColor, tappable};
    };
    QList<StatusItemData> items{
        item("battery_voltage", "status.voltage", reading(d.batteryVoltage(), 1), "V", QStringLiteral("battery_full"),
             batteryColor, batteryColor),
        item("battery_cell", "status.cell", reading(cellVoltage, 2), "V", QStringLiteral("battery_4_bar"), cellColor,
             cellColor, true),
        item("battery_used", "status.used", reading(d.usedMah(), 0), "mAh",
             QStringLiteral("battery_charging_full"), AppTheme::colors().primary),
        item("battery_current", "status.current", reading(d.current(), 1), "A", QStringLiteral("electric_bolt"),
             currentColor, currentColor),
        item("speed", "status.speed", reading(s.useGroundSpeed() ? d.groundSpeed() : d.airSpeed(), 1), "km/h",
             s.useGroundSpeed() ? QStringLiteral("speed") : QStringLiteral("air"), AppTheme::colors().secondary, {}, true),
        item("altitude", "status.alt",
             reading(s.useRelativeAltitude() ? d.relativeAltitude() : d.absoluteAltitude(), 1), "m",
             s.useRelativeAltitude() ? QStringLiteral("height") : QStringLiteral("terrain"), AppTheme::colors().primary, {},
             true),
        // No distance before the aircraft has a home.
        item("distance", "status.distance", reading(d.distance(), 0), "m", QStringLiteral("social_distance"),
             accents.distance),
        item("total_distance", "status.total", totalDistanceText(), "km", QStringLiteral("route"), accents.totalDistance),
        item("throttle", "status.throttle", reading(d.throttle(), 0), "%", QStringLiteral("speed"), accents.throttle),
        item("wind_direction", "status.wind_dir", reading(d.windDirection(), 0), "°", QStringLiteral("explore"),
             accents.windDirection),
        item("wind_speed", "status.wind_speed", reading(d.windSpeed(), 1), "m/s", QStringLiteral("air"),
             accents.windSpeed),
        item("vertical_speed", "status.vspeed", climbText, "m/s", QStringLiteral("trending_up"), accents.verticalSpeed),
        item("heading", "status.heading", reading(d.heading(), 0), "°", QStringLiteral("compass_calibration"),
             accents.heading),
        item("pitch", "status.pitch", reading(d.pitch(), 1), "°", QStringLiteral("swap_vert"), accents.pitch),
        item("roll", "status.roll", reading(d.roll(), 1), "°", QStringLiteral("swap_horiz"), accents.roll),
    };
    // Greying runs after the list is built, both for a link that is not live and for a single
    // reading that produced the no-value text.
    const bool live = isLive(*m_telemetry);
    for (StatusItemData &item : items)
        if (!live || item.value == nimbrel::NumberText::noValue())
            _withoutLiveValue(item);
    return items;
}

// Not a reading, all in grey: a lost link keeps the aircraft's last known value, a record
// of no aircraft shows no value.
void StatusBarController::_withoutLiveValue(StatusItemData &item) const
{
    // On a lost link the last value stays visible but greyed; on no link yet, or any other
    // non-live status, it is replaced by the no-value text.
    if (m_telemetry->linkStatus() != TelemetryService::LinkStatus::lost)
        item.value = nimbrel::NumberText::noValue();
    // Both colours take the style's label colour, overriding the threshold colours set when the
    // item was built; m_style must already be set by _render.
    item.iconColor = m_style.labelColor;
    item.valueColor = m_style.labelColor;
}

// Without a live link the arm and mode indicators say so, in the critical colour once a
// link has been lost.
StatusItemData StatusBarController::_buildLinkItem(const QString &key, const char *labelKey) const
{
    const bool lost = m_telemetry->linkStatus() == TelemetryService::LinkStatus::lost;
    // A lost link is shown in the critical colour; a link never made stays in the quiet label
    // colour.
    const QColor color = lost ? AppTheme::colors().critical : m_style.labelColor;
    return {key, QStringLiteral("link_off"), nimbrel::tr(labelKey),
            lost ? nimbrel::tr(QStringLiteral("status.link_lost")) + QLatin1Char(' ')
                       + minutesAndSeconds(m_telemetry->secondsSinceLinkLost())
                 : nimbrel::tr(QStringLiteral("status.no_link")),
            {}, color, color, true};
}

StatusItemData StatusBarController::_buildGpsItem() const
{
    const int satellites = m_telemetry->telemetryData()->satelliteCount();
    // Eight satellites reach 6 but not 10, so the tile shows the warning colour.
    const QColor color = _getStatusColor(satellites, 10, 6);
    StatusItemData item{QStringLiteral("gps"),
                        QStringLiteral("satellite_alt"),
                        QStringLiteral("GPS"),
                        QString::number(satellites),
                        vertical() ? QString() : nimbrel::tr(QStringLiteral("flight.satellites")),
                        color,
                        color};
    // The count is an integer, so only the link status greys this tile.
    if (!isLive(*m_telemetry))
        _withoutLiveValue(item);
    return item;
}

StatusItemData StatusBarController::_buildRcSignalItem() const
{
    const TelemetryData &d = *m_telemetry->telemetryData();
    // The useRssi setting picks which of the two link figures the tile shows; the thresholds 80
    // and 60 apply to either.
    const double signal = m_appState->useRssi() ? d.rssi() : d.linkQuality();
    const QColor color = _getStatusColor(signal, 80, 60);
    StatusItemData item{QStringLiteral("rc"),
                        QStringLiteral("signal_cellular_alt"),
                        vertical() ? QStringLiteral("RC") : nimbrel::tr(QStringLiteral("status.rc")),
                        reading(signal, 0),
                        QStringLiteral("%"),
                        color,
                        color,
                        true};
    // A live link with a non-finite signal is greyed and loses its value, because the status there
    // is not lost.
    if (!isLive(*m_telemetry) || !std::isfinite(signal))
        _withoutLiveValue(item);
    return item;
}

StatusItemData StatusBarController::_buildArmItem() const
{
    // Without a live link the tile shows the link item instead of an armed state that could be
    // stale.
    if (!isLive(*m_telemetry))
        return _buildLinkItem(QStringLiteral("arm"), "status.state");
    const bool armed = m_telemetry->telemetryData()->armed();
    const QColor color = armed ? AppTheme::colors().success : AppTheme::colors().critical;
    return {QStringLiteral("arm"),
            armed ? QStringLiteral("lock_open") : QStringLiteral("lock_outline"),
            nimbrel::tr(QStringLiteral("status.state")),
            nimbrel::tr(armed ? QStringLiteral("status.unlocked") : QStringLiteral("status.locked")),
            {},
            color,
            color,
            true};
}

StatusItemData StatusBarController::_buildModeItem() const
{
    if (!isLive(*m_telemetry))
        return _buildLinkItem(QStringLiteral("mode"), "status.mode");
    // The mode name is shown as received, not translated; only the label goes through tr.
    const QString mode = m_telemetry->telemetryData()->flightMode();
    const QColor color = _getFlightModeColor(mode);
    return {QStringLiteral("mode"), _getFlightModeIcon(mode), nimbrel::tr(QStringLiteral("status.mode")), mode, {}, color,
            color, true};
}

// Keys match the role names given to m_items, so the model can serve each field by role.
QVariantMap StatusBarController::row(const StatusItemData &item) const
{
    return {{QStringLiteral("key"), item.key},
            {QStringLiteral("icon"), item.icon},
            {QStringLiteral("label"), item.label},
            {QStringLiteral("value"), item.value},
            {QStringLiteral("unit"), item.unit},
            {QStringLiteral("iconColor"), item.iconColor},
            {QStringLiteral("valueColor"), item.valueColor.value_or(m_style.valueColor)},
            {QStringLiteral("tappable"), item.tappable}};
}

bool StatusBarController::isShown() const
{
    return m_pacer->isShown();
}

void StatusBarController::setShown(bool shown)
{
    if (shown == isShown())
        return;
    // The pacer is updated first because _followLinkLoss reads its shown state.
    m_pacer->setShown(shown);
    _followLinkLoss();
    emit shownChanged();
}

void StatusBarController::_render()
{
    const bool panel = vertical();
    // The panel uses label 12, value 13 and icon 16; the strip uses the defaults of 10, 12 and 12.
    const StatusItemStyle style = panel ? StatusItemStyle::integrated(true, 12, 16) : StatusItemStyle::integrated(false);
    bool changed = style != m_style;
    // Set before any item is built, because row() and _withoutLiveValue read m_style.
    m_style = style;

    QList<QVariantMap> rows;
    for (const StatusItemData &item : _generateStatusItems())
        rows << row(item);
    // The model emits its own change signals, so the tiles do not feed `changed`.
    m_items->setRows(rows);

    // Without both services the indicators become empty maps.
    const bool ready = m_telemetry && m_appState;
    const auto update = [&](QVariantMap &slot, QVariantMap next) {
        if (slot != next) {
            slot = std::move(next);
            changed = true;
        }
    };
    update(m_gps, ready ? row(_buildGpsItem()) : QVariantMap());
    update(m_rc, ready ? row(_buildRcSignalItem()) : QVariantMap());
    update(m_arm, ready ? row(_buildArmItem()) : QVariantMap());
    update(m_mode, ready ? row(_buildModeItem()) : QVariantMap());
    // m_vertical holds the form last announced, so a switch of form alone still emits
    // renderedChanged.
    if (changed || panel != m_vertical) {
        m_vertical = panel;
        emit renderedChanged();
    }
}

void StatusBarController::tap(const QString &key)
{
    // The settings button works before either service is set.
    if (key == QLatin1String("settings")) {
        emit menuRequested();
        return;
    }
    // Other keys need the record and the settings; keys without a branch below, such as "gps", do
    // nothing.
    if (!m_telemetry || !m_appState)
        return;
    const TelemetryData &d = *m_telemetry->telemetryData();
    const QString protocol = m_telemetry->currentProtocol();
    if (key == QLatin1String("rc")) {
        FlightDialogs::showRcSignalSelector(
            d.linkQuality(), [this](bool useRssi) { _onRssiSwitchChanged(useRssi); }, d.rssi(), m_appState->useRssi(),
            this);
    } else if (key == QLatin1String("battery_cell")) {
        FlightDialogs::showCellsSelector(
            m_appState->batteryCells(), [this](int cells) { _onBatteryCellsChanged(cells); }, this);
    } else if (key == QLatin1String("speed")) {
        FlightDialogs::showSpeedSelector([this](bool ground) { _onGroundSpeedSwitchChanged(ground); },
                                         m_appState->useGroundSpeed(), d.airSpeed(), d.groundSpeed(), this);
    } else if (key == QLatin1String("altitude")) {
        FlightDialogs::showAltitudeSelector([this](bool relative) { _onAltitudeSwitchChanged(relative); },
                                            m_appState->useRelativeAltitude(), d.absoluteAltitude(),
                                            d.relativeAltitude(), this);
    } else if (key == QLatin1String("arm") || key == QLatin1String("mode")) {
        // No dialog for a command that cannot reach an aircraft.
        if (!m_telemetry->hasVehicleLink()) {
            // The operator hears why nothing opened instead of seeing a dialog whose command could
            // not be sent.
            CommandFeedback::report(CommandFeedback::Action::arm, {0, CommandOutcome::noLink, {}});
            return;
        }
        if (key == QLatin1String("arm"))
            _showArmDialog(protocol, d.armed());
        else
            _showModeSelector(d.flightMode(), protocol);
    }
}

void StatusBarController::_showArmDialog(const QString &protocol, bool armed)
{
    // A guarded pointer: if the service is destroyed before the operator answers, the callback
    // does nothing.
    QPointer<TelemetryService> service = m_telemetry;
    FlightDialogs::showArmDialog(
        protocol, armed,
        [service](bool arm) {
            if (!service)
                return;
            const auto action = arm ? CommandFeedback::Action::arm : CommandFeedback::Action::disarm;
            // The result is reported under arm or disarm as chosen, not under the state shown when
            // the dialog opened.
            service->setArmed(arm, [action](const CommandResult &result) { CommandFeedback::report(action, result); });
        },
        this);
}

void StatusBarController::_showModeSelector(const QString &mode, const QString &protocol)
{
    QPointer<TelemetryService> service = m_telemetry;
    FlightDialogs::showModeSelector(
        mode, protocol,
        [service](const QString &chosen) {
            if (!service)
                return;
            // Each mode change result is reported under the mode change action.
            service->setFlightMode(chosen, [](const CommandResult &result) {
                CommandFeedback::report(CommandFeedback::Action::modeChange, result);
            });
        },
        this);
}

void StatusBarController::_onRssiSwitchChanged(bool useRssi)
{
    // The bar does not render here; it re-renders if the change reaches a property watched by
    // m_settingsWatch.
    if (m_appState)
        m_appState->updateUseRssi(useRssi);
}

void StatusBarController::_onBatteryCellsChanged(int cells)
{
    if (m_appState)
        m_appState->updateBatteryCells(cells);
}

void StatusBarController::_onGroundSpeedSwitchChanged(bool useGroundSpeed)
{
    if (m_appState)
        m_appState->updateUseGroundSpeed(useGroundSpeed);
}

void StatusBarController::_onAltitudeSwitchChanged(bool useRelativeAltitude)
{
    if (m_appState)
        m_appState->updateUseRelativeAltitude(useRelativeAltitude);
}
