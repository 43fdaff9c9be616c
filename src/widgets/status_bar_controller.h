#pragma once

#include "app_state.h"
#include "status_item_data.h"
#include "status_item_style.h"
#include "telemetry_service.h"
#include "variant_list_model.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {
class PropertyWatch;
class RenderPacer;
}

// The status bar's read-outs: the fifteen telemetry items in their fixed order, the GPS,
// RC, arm and mode indicators, their texts, units and threshold colours, and what a tap
// on each opens. While the record is not live (no link yet, or a lost one) every read-out
// shows no value and the arm and mode indicators say why. Rendered again after a value it
// reads changes, at most once per frame however fast they change; the view only lays the
// tiles out.
class StatusBarController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(TelemetryService *telemetryService READ telemetryService WRITE setTelemetryService NOTIFY
                   telemetryServiceChanged)
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    // False while the bar is hidden (a page over the home page): nothing is rendered then,
    // and what changed meanwhile is rendered when it is shown again.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    // The panel form (AppState::isVerticalStatusBar) rather than the strip.
    Q_PROPERTY(bool vertical READ vertical NOTIFY renderedChanged)
    Q_PROPERTY(StatusItemStyle style READ style NOTIFY renderedChanged)
    // The fifteen items: key, icon, label, value, unit, iconColor, valueColor, tappable.
    Q_PROPERTY(VariantListModel *items READ items CONSTANT)
    Q_PROPERTY(QVariantMap gpsItem READ gpsItem NOTIFY renderedChanged)
    Q_PROPERTY(QVariantMap rcItem READ rcItem NOTIFY renderedChanged)
    Q_PROPERTY(QVariantMap armItem READ armItem NOTIFY renderedChanged)
    Q_PROPERTY(QVariantMap modeItem READ modeItem NOTIFY renderedChanged)

public:
    explicit StatusBarController(QObject *parent = nullptr);

    TelemetryService *telemetryService() const { return m_telemetry; }
    void setTelemetryService(TelemetryService *service);
    AppState *appState() const { return m_appState; }
    void setAppState(AppState *state);
    bool isShown() const;
    void setShown(bool shown);

    bool vertical() const;
    const StatusItemStyle &style() const { return m_style; }
    VariantListModel *items() const { return m_items; }
    QVariantMap gpsItem() const { return m_gps; }
    QVariantMap rcItem() const { return m_rc; }
    QVariantMap armItem() const { return m_arm; }
    QVariantMap modeItem() const { return m_mode; }
    // A change waits for its rendering.
    bool renderPending() const;

    // The fifteen items, from the record and the settings as they are now.
    QList<StatusItemData> _generateStatusItems() const;
    StatusItemData _buildGpsItem() const;
    StatusItemData _buildRcSignalItem() const;
    StatusItemData _buildArmItem() const;
    StatusItemData _buildModeItem() const;

    // Good at t1 or more, warning at t2 or more, else critical; reversed: at most. Not a
    // number is critical.
    static QColor _getStatusColor(double value, double t1, double t2, bool reversed = false);
    // From FlightMode's table of ArduPlane's modes, by name in any case; the colour by the
    // kind of mode.
    static QString _getFlightModeIcon(const QString &mode);
    static QColor _getFlightModeColor(const QString &mode);

    // A tap on the item or indicator `key` ("gps", "rc", "arm", "mode", "settings" or an
    // item key): opens its selector or dialog, or the main menu; nothing for the others.
    Q_INVOKABLE void tap(const QString &key);

signals:
    void telemetryServiceChanged();
    void appStateChanged();
    void shownChanged();
    void renderedChanged();
    // The settings button: the home page opens the main menu.
    void menuRequested();

private:
    void _render();
    void _showArmDialog(const QString &protocol, bool armed);
    void _showModeSelector(const QString &mode, const QString &protocol);
    void _onRssiSwitchChanged(bool useRssi);
    void _onBatteryCellsChanged(int cells);
    void _onGroundSpeedSwitchChanged(bool useGroundSpeed);
    void _onAltitudeSwitchChanged(bool useRelativeAltitude);
    QVariantMap row(const StatusItemData &item) const;
    void _withoutLiveValue(StatusItemData &item) const;
    void _followLinkLoss();
    StatusItemData _buildLinkItem(const QString &key, const char *labelKey) const;
    QString totalDistanceText() const;

    QPointer<TelemetryService> m_telemetry;
    QPointer<AppState> m_appState;
    nimbrel::RenderPacer *m_pacer;
    nimbrel::PropertyWatch *m_recordWatch;
    nimbrel::PropertyWatch *m_trackWatch;
    nimbrel::PropertyWatch *m_settingsWatch;
    nimbrel::PropertyWatch *m_linkWatch;
    QTimer *m_lostClock; // the age of a lost link, counted on the arm and mode tiles
    VariantListModel *m_items;
    StatusItemStyle m_style;
    bool m_vertical = false;
    QVariantMap m_gps, m_rc, m_arm, m_mode;
};
