/*
 * Relays the status bar's small dialogs between C++ callers and the QML view through one shared
 * object. Each show* function builds a content map of translated texts and tiles, and open() files
 * the caller's callback under a new id before emitting dialogRequested. The view later answers
 * with choose() or dismiss() for that id, which removes the entry from m_pending. The callback
 * runs at most once, and never after the context object given at opening has been destroyed. The
 * arm dialog is not opened at all on a non-MAVLink link; a timed notice is shown instead.
 */
#include "flight_dialogs.h"

#include "app_theme.h"
#include "flight_mode.h"
#include "number_text.h"
#include "translator.h"
#include "ui_util.h"

#include <QJSEngine>


namespace {

// A tile of the option selectors: icon, title, value text.
QVariantMap option(const char *icon, const char *titleKey, const QString &value, bool selected, bool choice)
{
    // "choice" is the value the view hands back through choose(). The two-tile selectors put true
    // on the first tile and false on the second.
    return {{QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("title"), nimbrel::tr(titleKey)},
            {QStringLiteral("value"), value},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("choice"), choice}};
}

QVariantMap optionsContent(const char *titleKey, const QVariantList &options)
{
    return {{QStringLiteral("title"), nimbrel::tr(titleKey)}, {QStringLiteral("options"), options}};
}

} // namespace

// Created on first use and never deleted here. QML and C++ callers share this one object, so
// m_pending and m_nextId are common to all dialogs.
FlightDialogs *FlightDialogs::instance()
{
    static FlightDialogs *dialogs = new FlightDialogs;
    return dialogs;
}

FlightDialogs *FlightDialogs::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership keeps the JavaScript engine from deleting the static instance when it
    // garbage-collects.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

// Only the numbers are stored; showModeSelector turns each number into its name through
// FlightMode.
const QList<FlightDialogs::ModeSection> &FlightDialogs::modeSections()
{
    // Modes 16 (INITIALISING), 26 (AUTOLAND) and 27 are not offered.
    static const QList<ModeSection> sections{
        {"manual_mode", {0, 2, 4, 3, 23}},
        {"assisted_mode", {5, 6, 7, 24, 8}},
        {"auto_mode", {10, 11, 12, 15, 1, 13, 14, 25}},
        {"quadplane_mode", {17, 18, 19, 20, 21, 22}},
    };
    return sections;
}

QString FlightDialogs::_getModeIcon(const QString &modeName)
{
    return FlightMode::getModeIcon(modeName);
}

bool FlightDialogs::_isMavlink(const QString &protocol)
{
    // Only an exact match, ignoring case, counts: "MAVLink" passes, "mavlink2" does not.
    return protocol.compare(QLatin1String("mavlink"), Qt::CaseInsensitive) == 0;
}

const QList<int> &FlightDialogs::cellChoices()
{
    static const QList<int> cells{2, 3, 4, 5, 6, 8};
    return cells;
}

double FlightDialogs::wideDialogWidth(double screenWidth)
{
    // Example: 800 gives 500, and 400 gives 360.
    return screenWidth >= 600 ? 500 : screenWidth * 0.9;
}

// The mode is marked selected by comparing names, so currentMode must be spelled as
// FlightMode::getMavlinkModeName spells it. The name is also the choice passed on to onMode.
QVariantMap FlightDialogs::_buildModeButton(const Mode &mode, const QString &currentMode)
{
    return {{QStringLiteral("number"), mode.number},
            {QStringLiteral("icon"), _getModeIcon(mode.name)},
            {QStringLiteral("label"), mode.name},
            {QStringLiteral("selected"), mode.name == currentMode},
            {QStringLiteral("choice"), mode.name}};
}

void FlightDialogs::open(Kind kind, const QVariantMap &content, QObject *context, Answer answer)
{
    FlightDialogs *self = instance();
    // Ids start at 1 and are never reused, so a late answer for a closed dialog cannot reach a
    // newer one.
    const int id = self->m_nextId++;
    // hasContext is needed because the QPointer alone cannot tell "no context was given" from "the
    // context was destroyed"; both read as null.
    self->m_pending.insert(id, Pending{context, context != nullptr, std::move(answer)});
    emit self->dialogRequested(id, kind, content);
}

void FlightDialogs::choose(int dialogId, const QVariant &choice)
{
    // take() removes the entry whether or not the callback then runs. A second choose() for the
    // same id, or any unknown id, yields an empty Pending and does nothing.
    const Pending pending = m_pending.take(dialogId);
    // Runs when no context was given, or when the given context still exists.
    if (pending.answer && (!pending.hasContext || pending.context))
        pending.answer(choice);
}

void FlightDialogs::dismiss(int dialogId)
{
    // The callback is dropped without being called.
    m_pending.remove(dialogId);
}

void FlightDialogs::showModeSelector(const QString &currentMode, const QString &protocol,
                                     std::function<void(const QString &)> onMode, QObject *context)
{
    QVariantList sections;
    for (const ModeSection &section : modeSections()) {
        QVariantList modes;
        for (int number : section.modes)
            modes << _buildModeButton({number, FlightMode::getMavlinkModeName(number)}, currentMode);
        sections << QVariantMap{{QStringLiteral("title"), nimbrel::tr(section.titleKey)},
                                {QStringLiteral("modes"), modes}};
    }
    const QVariantMap content{{QStringLiteral("title"), nimbrel::tr(QStringLiteral("select_flight_mode"))},
                              {QStringLiteral("sections"), sections}};
    // The protocol is captured when the dialog opens. On a non-MAVLink link the selector still
    // opens, but a pick shows an error snack bar instead of calling onMode.
    open(Kind::modeSelector, content, context, [protocol, onMode = std::move(onMode)](const QVariant &choice) {
        if (_isMavlink(protocol))
            onMode(choice.toString());
        else
            UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("current_connection_protocol_does_not_support_setting_flight_mode")));
    });
}

void FlightDialogs::showArmDialog(const QString &protocol, bool armed, std::function<void(bool)> onArmed,
                                  QObject *context)
{
    // On a non-MAVLink link no dialog opens and onArmed is never called; a notice shows for 2000
    // ms instead.
    if (!_isMavlink(protocol)) {
        emit instance()->noticeRequested(nimbrel::tr(QStringLiteral("flight.mode_change")),
                                         nimbrel::tr(QStringLiteral("current_connection_protocol_does_not_support_this_operation")),
                                         2000);
        return;
    }
    const ThemeData &theme = AppTheme::colors();
    // The choice is the requested new state: confirming on an armed aircraft hands false (disarm)
    // to onArmed, and on a disarmed one hands true.
    const QVariantMap content{
        {QStringLiteral("title"), nimbrel::tr(armed ? QStringLiteral("dialog.disarm_confirm") : QStringLiteral("dialog.arm_confirm"))},
        {QStringLiteral("message"), nimbrel::tr(armed ? QStringLiteral("dialog.disarm_message") : QStringLiteral("dialog.arm_message"))},
        {QStringLiteral("actionText"), nimbrel::tr(armed ? QStringLiteral("telemetry.disarm") : QStringLiteral("telemetry.arm"))},
        {QStringLiteral("cancelText"), nimbrel::tr(QStringLiteral("cancel"))},
        {QStringLiteral("icon"), armed ? QStringLiteral("power_settings_new") : QStringLiteral("power")},
        {QStringLiteral("accent"), armed ? theme.error : theme.primary},
        {QStringLiteral("choice"), !armed},
    };
    open(Kind::armDialog, content, context,
         [onArmed = std::move(onArmed)](const QVariant &choice) { onArmed(choice.toBool()); });
}

void FlightDialogs::showAltitudeSelector(std::function<void(bool)> onRelative, bool useRelativeAltitude,
                                         double absoluteAltitude, double relativeAltitude, QObject *context)
{
    // One decimal with " m" appended. Whichever tile matches useRelativeAltitude is marked
    // selected.
    const auto metres = [](double value) { return nimbrel::NumberText::reading(value, 1, QStringLiteral(" m")); };
    const QVariantMap content = optionsContent(
        "dialog.select_altitude",
        {option("height", "dialog.relative_alt", metres(relativeAltitude), useRelativeAltitude, true),
         option("terrain", "dialog.absolute_alt", metres(absoluteAltitude), !useRelativeAltitude, false)});
    // onRelative receives true for the relative tile and false for the absolute one.
    open(Kind::altitudeSelector, content, context,
         [onRelative = std::move(onRelative)](const QVariant &choice) { onRelative(choice.toBool()); });
}

void FlightDialogs::showSpeedSelector(std::function<void(bool)> onGround, bool useGroundSpeed, double airSpeed,
                                      double groundSpeed, QObject *context)
{
    const auto kmh = [](double value) { return nimbrel::NumberText::reading(value, 1, QStringLiteral(" km/h")); };
    const QVariantMap content = optionsContent(
        "dialog.select_speed", {option("speed", "dialog.ground_speed", kmh(groundSpeed), useGroundSpeed, true),
                                option("air", "dialog.air_speed", kmh(airSpeed), !useGroundSpeed, false)});
    open(Kind::speedSelector, content, context,
         [onGround = std::move(onGround)](const QVariant &choice) { onGround(choice.toBool()); });
}

// Unlike the other selectors, link quality comes first here. The callback receives true for RSSI
// and false for link quality.
void FlightDialogs::showRcSignalSelector(double linkQuality, std::function<void(bool)> onRssi, double rssi,
                                         bool useRssi, QObject *context)
{
    const auto percent = [](double value) { return nimbrel::NumberText::reading(value, 0, QStringLiteral("%")); };
    const QVariantMap content =
        optionsContent("status.rc", {option("signal_cellular_alt", "status.rssi", percent(rssi), useRssi, true),
                                     option("link", "status.lq", percent(linkQuality), !useRssi, false)});
    open(Kind::rcSignalSelector, content, context,
         [onRssi = std::move(onRssi)](const QVariant &choice) { onRssi(choice.toBool()); });
}

void FlightDialogs::showCellsSelector(int cells, std::function<void(int)> onCells, QObject *context)
{
    QVariantList tiles;
    // Each tile shows the count with "S" and count × 3.7 to one decimal, for example 4 gives "4S"
    // and "14.8V", and 6 gives "6S" and "22.2V". A `cells` value not in cellChoices leaves no tile
    // selected.
    for (int count : cellChoices())
        tiles << QVariantMap{{QStringLiteral("label"), QString::number(count) + QLatin1Char('S')},
                             {QStringLiteral("secondLine"), nimbrel::NumberText::fixed(count * 3.7, 1) + QLatin1Char('V')},
                             {QStringLiteral("selected"), count == cells},
                             {QStringLiteral("choice"), count}};
    const QVariantMap content{{QStringLiteral("title"), nimbrel::tr(QStringLiteral("dialog.select_cells"))},
                              {QStringLiteral("options"), tiles}};
    open(Kind::cellsSelector, content, context,
         [onCells = std::move(onCells)](const QVariant &choice) { onCells(choice.toInt()); });
}
