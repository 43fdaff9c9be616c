#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The settings hub's controller, registered by the hub's route for as long as the hub is
// open. It holds the application's version and build number and opens the maker's web
// site; the About page is its reader.
class SettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings hub's binding registers it")

public:
    // What the About page shows while no version information has been read.
    static inline const QString initialVersion = QStringLiteral("1.0.0");
    static inline const QString initialBuildNumber = QStringLiteral("1");

    explicit SettingsController(QObject *parent = nullptr);

    void onInit();

    // Plain values: a page reads them when it is built.
    const QString &appVersion() const { return m_appVersion; }
    const QString &buildNumber() const { return m_buildNumber; }

    // The version information of this build.
    void _loadAppInfo();
    // Opens the maker's web site in the system browser; an address that cannot be opened
    // shows the error toast "about.website.error".
    Q_INVOKABLE void openWebsite() const;

    static QUrl websiteAddress();

private:
    QString m_appVersion = initialVersion;
    QString m_buildNumber = initialBuildNumber;
};
