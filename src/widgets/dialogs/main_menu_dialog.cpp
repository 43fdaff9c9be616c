/*
 * Opens the main menu and runs what its tiles ask for. setHomePage registers the home page's
 * controller, telemetry service and connection state as QPointers, which empty themselves when
 * those objects go away. show() opens the menu only while all three are set: it stores the
 * settings callback and emits showRequested with the link's state of that moment. The view draws
 * the rows from tiles() and sends each tap to activate(). activate() finds the tile by id and then
 * runs the stored callback, refuses a gated tile until the parameter list has ended, or pushes the
 * tile's route.
 */
#include "main_menu_dialog.h"

#include "connection_state.h"
#include "console.h"
#include "router.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "translator.h"
#include "ui_util.h"

#include <QJSEngine>
#include <algorithm>
#include <cmath>


namespace {

// One tile: the connection tile's subtitle is the link's state; the settings tile runs
// the caller's action instead of a route.
struct TileRow
{
    // Matched against the id the view sends to activate().
    const char *id;
    const char *icon;
    const char *title;
    // Null only for the connection tile, which shows the link's state instead.
    const char *subtitle;
    // Null only for the settings tile, which runs m_onSettings instead of routing.
    const char *route;
    bool gated;
};

// Order here is the order tiles() returns, and so the order in the menu.
constexpr TileRow kTiles[] = {
    {"connection", "link", "connection.settings.title", nullptr, "/settings/connection", false},
    {"settings", "settings", "dialog.main_menu.settings", "dialog.main_menu.settings_desc", nullptr, false},
    {"flight_data", "flight", "dialog.main_menu.flight_data", "dialog.main_menu.flight_data_desc",
     "/flight_records", false},
    {"calibration", "settings_input_component", "dialog.main_menu.calibration", "dialog.main_menu.calibration_desc",
     "/fc_calibration", true},
    {"mission", "edit_location_alt", "dialog.main_menu.mission", "dialog.main_menu.mission_desc",
     "/mission_planning", false},
    {"parameters", "tune", "dialog.main_menu.parameters", "dialog.main_menu.parameters_desc", "/parameters", false},
    {"fc_settings", "flight_takeoff", "dialog.main_menu.fc_settings", "dialog.main_menu.fc_settings_desc",
     "/fc_settings", true},
};

} // namespace

MainMenuDialog *MainMenuDialog::instance()
{
    static MainMenuDialog *dialog = new MainMenuDialog;
    return dialog;
}

MainMenuDialog *MainMenuDialog::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void MainMenuDialog::show(QObject *context, const QJSValue &onSettings)
{
    // A value that is not callable leaves the settings tile doing nothing. mutable is needed
    // because QJSValue::call is not const.
    show(context, [onSettings]() mutable {
        if (onSettings.isCallable())
            onSettings.call();
    });
}

void MainMenuDialog::show(QObject *context, std::function<void()> onSettings)
{
    UiUtil::clearSnackBars();
    QString missing;
    // Only the first missing service is named, checked in this order. A page that was destroyed
    // without unregistering counts as missing, because its QPointer is null.
    if (!m_homePage)
        missing = QStringLiteral("MainController");
    else if (!m_telemetry)
        missing = QStringLiteral("TelemetryService");
    else if (!m_link)
        missing = QStringLiteral("ConnectionState");
    if (!missing.isEmpty()) {
        nimbrel::print(nimbrel::tr(QStringLiteral("dialog.main_menu.show_failed")) + QStringLiteral(": ") + missing
                       + QStringLiteral(" is not registered"));
        return;
    }
    // Replaces any earlier callback; it is stored only when the menu actually opens.
    m_onSettings = std::move(onSettings);
    emit showRequested(context, m_telemetry->telemetryData(), m_link->isConnected(),
                       m_telemetry->linkState() == TelemetryService::LinkState::silent, m_link->isReconnecting());
}

void MainMenuDialog::setHomePage(QObject *controller, TelemetryService *telemetry, ConnectionState *link)
{
    m_homePage = controller;
    m_telemetry = telemetry;
    m_link = link;
}

double MainMenuDialog::dialogWidth(double screenWidth)
{
    // Example: 800 gives 400, and 500 gives 450.
    return screenWidth >= wideScreen ? wideWidth : screenWidth * narrowShare;
}

int MainMenuDialog::columnCount(double dialogWidth)
{
    // Example: 400 / 156 ≈ 2.56 gives 2 columns, and 100 gives 0, raised to 1.
    return std::max(1, int(std::floor(dialogWidth / tileWidth)));
}

QVariantList MainMenuDialog::tiles(bool connected, bool silent, bool reconnecting)
{
    const QString linkText = ConnectionState::statusKey(connected, silent, reconnecting);
    QVariantList tiles;
    for (const TileRow &row : kTiles) {
        // A null subtitle marks the connection tile, which takes the link-state key instead.
        const QString subtitle = row.subtitle ? QString::fromLatin1(row.subtitle) : linkText;
        tiles.append(QVariantMap{
            {QStringLiteral("id"), QString::fromLatin1(row.id)},
            {QStringLiteral("icon"), QString::fromLatin1(row.icon)},
            {QStringLiteral("title"), QString::fromLatin1(row.title)},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("gated"), row.gated},
        });
    }
    return tiles;
}

bool MainMenuDialog::_parameterListComplete() const
{
    // An incomplete list has ended too: the gated pages ask for what it lacks.
    const TelemetryData *record = m_telemetry ? m_telemetry->telemetryData() : nullptr;
    // False with no telemetry service or no record, so the gated tiles stay shut until a record
    // reports the list as complete or incomplete.
    return record && (record->parameterListComplete() || record->parameterListIncomplete());
}

void MainMenuDialog::activate(const QString &tileId)
{
    // Linear search by id; an unknown id does nothing.
    const auto *row = std::find_if(std::begin(kTiles), std::end(kTiles),
                                   [&tileId](const TileRow &tile) { return tileId == QLatin1String(tile.id); });
    if (row == std::end(kTiles))
        return;
    // The settings tile does nothing if show() never stored a callback.
    if (!row->route) {
        if (m_onSettings)
            m_onSettings();
    } else if (row->gated && !_parameterListComplete()) {
        UiUtil::showInfoSnackBar(nimbrel::tr(QStringLiteral("dialog.main_menu.wait_for_params")));
    } else {
        nimbrel::Router::instance()->push(QString::fromLatin1(row->route));
    }
}
