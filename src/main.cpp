/*
 * Runs the whole start-up inside the crash reporter's guard: it sets the log format, the Material
 * style, the application's identity and icon, and a wake lock, then starts the basic services,
 * crash reporting and the QML interface for the initial route, and finally runs the event loop. It
 * returns 1 if the services or the interface fail to start.
 */
#include "crash_reporter.h"
#include "my_app.h"
#include "qml_plugins.h"
#include "startup.h"
#include "storage_util.h"
#include "wake_lock.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    return nimbrel::CrashReporter::runGuarded([&] {
        // A QT_MESSAGE_PATTERN given in the environment takes precedence; the timestamped default
        // applies only when none is set.
        if (qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN"))
            qSetMessagePattern(QStringLiteral("[%{time yyyy-MM-dd hh:mm:ss.zzz}] %{category}: %{message}"));
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("Nimbrel"));
        QGuiApplication::setOrganizationName(QStringLiteral("Nimbrel"));
        QGuiApplication::setApplicationVersion(QStringLiteral(NIMBREL_VERSION));
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icons/icon.png")));
        nimbrel::WakeLock::enable();

        if (!initBasicServices())
            return 1;
        (void)nimbrel::CrashReporter::init();

        // Declared after app, so the engine is destroyed before the application object when the
        // lambda returns.
        QQmlApplicationEngine engine;
        if (!MyApp(initialRoute()).build(engine))
            return 1;
        const int code = app.exec();
        StorageUtil::close(); // the settings written off the GUI thread reach the file
        return code;
    });
}
