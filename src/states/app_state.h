#pragma once

#include "app_enums.h"
#include "observable.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// The operator's application preferences, each kept in the store under its own name.
// Loading writes nothing back; afterwards every change is written (the language by
// updateLanguage).
class AppState : public QObject
{
    Q_OBJECT

    NIMBREL_OBSERVABLE_P(OnChange, QColor, trackLineColor, updateTrackLineColor, QColor::fromRgba(0xFF2196F3))
    NIMBREL_OBSERVABLE_P(OnChange, QString, trackLineWidth, updateTrackLineWidth, QStringLiteral("medium"))
    NIMBREL_OBSERVABLE_P(OnChange, QString, aircraftIcon, updateAircraftIcon, QStringLiteral("style1"))
    NIMBREL_OBSERVABLE_P(OnChange, QString, attitudeBallSize, updateAttitudeBallSize, QStringLiteral("medium"))
    NIMBREL_OBSERVABLE_P(OnChange, bool, isVerticalStatusBar, updateStatusBarOrientation, false)
    NIMBREL_OBSERVABLE_P(OnChange, bool, isStatusBarOnLeft, updateStatusBarPosition, true)
    NIMBREL_OBSERVABLE_P(OnChange, bool, useVectorMap, updateUseVectorMap, false)
    NIMBREL_OBSERVABLE_P(OnChange, AppEnums::MapSource, mapSource, updateMapSource, AppEnums::MapSource::opentopomap)
    NIMBREL_OBSERVABLE_P(OnChange, bool, useRelativeAltitude, updateUseRelativeAltitude, true)
    NIMBREL_OBSERVABLE_P(OnChange, bool, useGroundSpeed, updateUseGroundSpeed, true)
    NIMBREL_OBSERVABLE_P(OnChange, bool, useRssi, updateUseRssi, true)
    NIMBREL_OBSERVABLE_P(OnChange, int, batteryCells, updateBatteryCells, 4)
    NIMBREL_OBSERVABLE_P(OnChange, QStringList, statusItemOrder, setStatusItemOrder)
    NIMBREL_OBSERVABLE_P(OnChange, AppEnums::Language, language, setLanguage, AppEnums::Language::chinese)
    NIMBREL_OBSERVABLE_P(OnChange, bool, isTtsEnabled, updateTtsEnabled, true)
    NIMBREL_OBSERVABLE_P(OnChange, bool, speedAlertEnabled, updateSpeedAlertEnabled, true)
    NIMBREL_OBSERVABLE_P(OnChange, bool, voltageAlertEnabled, updateVoltageAlertEnabled, true)
    NIMBREL_OBSERVABLE_P(OnChange, bool, altitudeAlertEnabled, updateAltitudeAlertEnabled, true)
    NIMBREL_OBSERVABLE_P(OnChange, bool, modeAnnounceEnabled, updateModeAnnounceEnabled, true)
    NIMBREL_OBSERVABLE_P(OnChange, bool, armStateAnnounceEnabled, updateArmStateAnnounceEnabled, true)
    NIMBREL_OBSERVABLE_P(OnChange, double, speedAlertThreshold, updateSpeedAlertThreshold, 10.0)
    NIMBREL_OBSERVABLE_P(OnChange, double, voltageAlertThreshold, updateVoltageAlertThreshold, 3.6)
    NIMBREL_OBSERVABLE_P(OnChange, double, altitudeAlertThreshold, updateAltitudeAlertThreshold, 0.0)
    NIMBREL_OBSERVABLE_P(OnChange, QString, telemetryProtocol, setTelemetryProtocol, QStringLiteral("mavlink"))

public:
    // The largest alert threshold the voice page takes, in any of its units (km/h, V, m);
    // a larger one is a typo, never an alert level, and loads the default.
    static constexpr double kLargestThreshold = 100000;

    // The application uses the one instance(); tests make their own.
    explicit AppState(QObject *parent = nullptr);

    static AppState *instance();

    // Loads every setting, then installs the listeners that store changes. Once only.
    void init();
    bool isInitialized() const { return m_initialized; }

    // Sets the language, stores "zh_CN" or "en_US" under "language" and switches the
    // interface locale.
    Q_INVOKABLE void updateLanguage(AppEnums::Language value);
    // Switches the interface locale to the language held, storing nothing (the consent
    // page may have shown the device's language meanwhile).
    void applyLanguage() const;

    static const QStringList &defaultStatusItemOrder();
    static QString localeName(AppEnums::Language language);

private:
    void _loadSettings();
    void _loadLanguageSettings();
    void _setupListeners();
    static AppEnums::Language _getSystemLanguage();

    bool m_initialized = false;
};

// The QML singleton AppState: the application's instance. (AppState itself is default
// constructible for tests, and QML would make a second instance of such a type.)
struct AppStateSingleton
{
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON

public:
    static AppState *create(QQmlEngine *, QJSEngine *);
};
