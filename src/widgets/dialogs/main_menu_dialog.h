#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class ConnectionState;
class TelemetryService;

class QJSEngine;
class QQmlEngine;
class TelemetryData;

// The main menu: seven tiles from the home page to every other page. show() checks the
// services and asks the home page's view (MainMenuView) to open; the view draws the tiles
// and hands each tap back to activate(). The calibration and flight-controller settings
// tiles act only once the parameter list is complete; before that they answer with a
// wait message.
class MainMenuDialog : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("telemetry_data.h")
    QML_ELEMENT
    QML_SINGLETON
    // The view's proportions, for QML.
    Q_PROPERTY(double heightShare READ _heightShare CONSTANT)
    Q_PROPERTY(double tileAspectRatio READ _tileAspectRatio CONSTANT)

public:
    static constexpr double wideScreen = 600;  // from this screen width on, a fixed width
    static constexpr double wideWidth = 400;
    static constexpr double narrowShare = 0.9; // of a narrower screen
    static constexpr double heightShare = 0.8; // the most of the screen height it takes
    static constexpr double tileWidth = 156;   // the width a column asks for
    static constexpr double tileAspectRatio = 2.2;

    static MainMenuDialog *instance();
    static MainMenuDialog *create(QQmlEngine *, QJSEngine *);

    // Opens the menu over the page of `context`; the settings tile runs `onSettings`.
    // Nothing opens (a console line says why) while the home page's services are missing.
    Q_INVOKABLE void show(QObject *context, const QJSValue &onSettings);
    void show(QObject *context, std::function<void()> onSettings);
    // The home page's controller and the services it hands on while it is registered (its
    // init step to its close step); the menu opens only over a home page whose services
    // are set up.
    void setHomePage(QObject *controller, TelemetryService *telemetry, ConnectionState *link);

    Q_INVOKABLE static double dialogWidth(double screenWidth);
    // At least one column, however narrow the dialog.
    Q_INVOKABLE static int columnCount(double dialogWidth);
    // The tiles in order, as maps of "id", "icon", "title", "subtitle" (translation keys)
    // and "gated" (acts only with the parameter list complete). The connection tile tells
    // the link's state: connected and hearing the aircraft, connected and `silent`, lost and
    // `reconnecting`, or not connected, as the connection page tells it.
    Q_INVOKABLE static QVariantList tiles(bool connected, bool silent = false, bool reconnecting = false);
    // A tile's action, run after the menu has closed. The gate is looked at now.
    Q_INVOKABLE void activate(const QString &tileId);

signals:
    // The view opens the menu, reading `telemetryData` live for the gated tiles.
    void showRequested(QObject *context, TelemetryData *telemetryData, bool connected, bool silent, bool reconnecting);

private:
    MainMenuDialog() = default;
    double _heightShare() const { return heightShare; }
    double _tileAspectRatio() const { return tileAspectRatio; }
    bool _parameterListComplete() const;

    std::function<void()> m_onSettings;
    QPointer<QObject> m_homePage;
    QPointer<TelemetryService> m_telemetry;
    QPointer<ConnectionState> m_link;
};
