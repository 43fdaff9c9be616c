// The flight-controller settings screen over ArduPlane's whole list (1406 names and the
// tabs' own, in the cache), in the software scene graph at 1280 x 800. Prints:
//   - opening the screen: its binding registers the tab controllers, the view is built and
//     its first frame drawn (wall time);
//   - what one PARAM_VALUE costs the tab listeners: the record's update with the screen
//     open, less the same update with it closed;
//   - each tab: building its view to its first frame, and one PARAM_VALUE of a parameter
//     it shows, to the frame that shows it (wall time);
//   - with the servo tab shown: a whole download of 1,400 parameters (GUI thread time), and
//     opening its 147-entry function selector to the frame that shows it.
#include "arduplane_list.h"
#include "basic_settings_controller.h"
#include "failsafe_settings_controller.h"
#include "fc_settings_binding.h"
#include "fc_settings_controller.h"
#include "figures.h"
#include "frame_timing.h"
#include "headless_start.h"
#include "item_tree.h"
#include "mode_settings_controller.h"
#include "registry.h"
#include "serial_settings_controller.h"
#include "servo_settings_controller.h"
#include "station.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "throw_settings_controller.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <cstdio>
#include <memory>

using nimbrel::bench::Figures;

namespace {

constexpr int kParameters = 1406;
constexpr int kPageOwner = 1;
const QSize kWindow(1280, 800);

// One engine for every opening, as the station's window has, its controls already loaded
// by an earlier page (About, which needs nothing).
QQmlEngine &engine()
{
    static QQmlEngine *shared = [] {
        auto *engine = new QQmlEngine;
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickView earlier(engine, nullptr);
        earlier.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/pages/settings/views/AboutView.qml")));
        return engine;
    }();
    return *shared;
}

// The screen as its route opens it: the binding, then the view handed the controller.
struct Screen
{
    std::unique_ptr<QQuickView> view;

    void open()
    {
        nimbrel::Registry::setCurrentOwner(kPageOwner);
        FcSettingsBinding::dependencies();
        auto *controller = nimbrel::Registry::find<FcSettingsController>();
        nimbrel::Registry::setCurrentOwner(0);
        view = std::make_unique<QQuickView>(&engine(), nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(controller)}});
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/pages/fc/views/FcSettingsView.qml")));
        view->resize(kWindow);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            std::printf("the screen's window was not shown\n");
    }
    void close()
    {
        view.reset();
        nimbrel::Registry::releaseOwner(kPageOwner);
    }
};

void benchFirstFrame()
{
    Figures later;
    double first = 0;
    for (int run = 0; run < 16; ++run) {
        QElapsedTimer clock;
        clock.start();
        Screen screen;
        screen.open();
        renderFrame(*screen.view);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (run == 0)
            first = ms;
        else
            later.add(ms);
        screen.close();
        QCoreApplication::processEvents();
    }
    std::printf("opening the screen on the basic tab, to its first frame (target <= 200 ms):\n");
    std::printf("  %-40s %7.2f ms\n", "the first, its views compiled:", first);
    later.print("later openings:", "ms");
}

// The record's update of one value, `rounds` times over the names, in microseconds each.
Figures updates(TelemetryData &record, const QList<Parameter> &values, int rounds)
{
    Figures cost;
    for (int round = 0; round < rounds; ++round)
        for (const Parameter &parameter : values) {
            Parameter changed = parameter;
            changed.value += round % 2 ? 1 : -1;
            const double start = 1000 * threadCpuMs();
            record.updateParameter(changed);
            cost.add(1000 * threadCpuMs() - start);
        }
    return cost;
}

void benchListeners(TelemetryData &record)
{
    const QList<Parameter> values = record.parameters();
    // Beside the basic names, as many others: the tabs' own values and the rest of the list.
    QList<Parameter> sample;
    for (qsizetype i = 0; i < values.size(); i += values.size() / 200)
        sample << values.at(i);
    for (const QString &name : BasicSettingsController::basicParameterNames)
        sample << values.at(record.parameterIndex(name));

    Figures closed = updates(record, sample, 20);
    Screen screen;
    screen.open();
    Figures open = updates(record, sample, 20);
    const int listeners = 6;
    std::printf("one PARAM_VALUE into a cache of %lld, %d tab listener(s) (target <= 50 us a listener):\n",
                static_cast<long long>(record.parameters().size()), listeners);
    closed.print("screen closed:", "us");
    open.print("screen open:", "us");
    std::printf("  %-40s %7.2f us at the median\n", "a listener's share:", (open.at(0.5) - closed.at(0.5)) / listeners);
    screen.close();
}

struct TabCase
{
    const char *label;
    const char *view;       // under the views module's tabs folder
    QObject *(*controller)();
    const char *parameter;  // one the tab shows
    const char *target;
};

template <typename T>
QObject *registeredTab()
{
    return nimbrel::Registry::find<T>();
}

// The tab's view built with its controller, in the open screen's window, drawn once.
std::unique_ptr<QQuickItem> buildTab(Screen &screen, QQmlComponent &component, QObject *controller)
{
    std::unique_ptr<QQuickItem> tab(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(controller)}})));
    if (!tab)
        return tab;
    tab->setParentItem(screen.view->contentItem());
    tab->setSize(QSizeF(kWindow.width() - 221, kWindow.height()));
    renderFrame(*screen.view);
    return tab;
}

void benchTab(TabCase tab, TelemetryData &record)
{
    Screen screen;
    screen.open();
    QObject *controller = tab.controller();
    QQmlComponent component(&engine(), QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/pages/fc/views/tabs/%1")
                                                .arg(QLatin1String(tab.view))));
    // Wall time, and the GUI thread's own CPU time, which other work on the machine does not inflate.
    Figures build;
    Figures buildCpu;
    double first = 0;
    for (int run = 0; run < 16; ++run) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMs();
        const std::unique_ptr<QQuickItem> built = buildTab(screen, component, controller);
        if (!built) {
            std::printf("%s: %s\n", tab.label, qPrintable(component.errorString()));
            return;
        }
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (run == 0) {
            first = ms;
            continue;
        }
        build.add(ms);
        buildCpu.add(threadCpuMs() - cpuStart);
    }
    std::printf("the %s tab (target: %s):\n", tab.label, tab.target);
    std::printf("  %-40s %7.2f ms\n", "building it, the first time:", first);
    build.print("building it, later:", "ms");
    buildCpu.print("building it, later, GUI thread CPU:", "ms");

    std::unique_ptr<QQuickItem> shown = buildTab(screen, component, controller);
    Parameter parameter = record.parameters().at(record.parameterIndex(QString::fromLatin1(tab.parameter)));
    Figures update;
    for (int round = 0; round < 200; ++round) {
        parameter.value += round % 2 ? 1 : -1;
        QElapsedTimer clock;
        clock.start();
        record.updateParameter(parameter);
        renderFrame(*screen.view);
        update.add(double(clock.nsecsElapsed()) / 1e3);
    }
    update.print("one PARAM_VALUE it shows, to its frame:", "us");
    shown.reset();
    screen.close();
}

// The servo tab shown while the aircraft sends its whole list again, chunk by chunk as a
// link delivers it; then its first function selector opened.
void benchServoTabUnderLoad(TelemetryService &service, const QStringList &names)
{
    Screen screen;
    screen.open();
    QQmlComponent component(&engine(), QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/pages/fc/views/tabs/ServoSettingsTab.qml")));
    std::unique_ptr<QQuickItem> shown = buildTab(screen, component, nimbrel::Registry::find<ServoSettingsController>());
    const std::vector<QByteArray> chunks = bench::recordedDownload(names);
    service.requestParametersInit();
    const double start = threadCpuMs();
    for (const QByteArray &chunk : chunks) {
        static_cast<void>(service.handleRawData(chunk)); // the service takes every chunk
        QCoreApplication::processEvents();
    }
    renderFrame(*screen.view);
    std::printf("the servo tab shown during a download of %lld parameters (target <= 1 s):\n",
                static_cast<long long>(names.size()));
    std::printf("  %-40s %7.2f ms\n", "GUI thread time, in all:", threadCpuMs() - start);

    Figures opening;
    for (int run = 0; run < 10; ++run) {
        QQuickItem *selector = findItem(shown.get(), QStringLiteral("fcChoice_SERVO1_FUNCTION"));
        auto *popup = selector ? selector->property("popup").value<QObject *>() : nullptr;
        if (!popup)
            break;
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(popup, "open");
        renderFrame(*screen.view);
        opening.add(double(clock.nsecsElapsed()) / 1e6);
        QMetaObject::invokeMethod(popup, "close");
        QTest::qWait(250); // the popup's exit transition
    }
    opening.print("opening the function selector:", "ms");
    shown.reset();
    screen.close();
}

} // namespace

int main(int argc, char *argv[])
{
    nimbrel::bench::startHeadless();
    QGuiApplication app(argc, argv);
    Station station;
    station.env.useLocale(QStringLiteral("en_US"));
    TelemetryService &service = *station.service;
    if (!service.setAdapter(QStringLiteral("mavlink")).ok())
        return 1;
    service.requestParametersInit();
    for (const QByteArray &chunk : bench::recordedDownload(bench::arduPlaneNames(kParameters)))
        static_cast<void>(service.handleRawData(chunk)); // the service takes every chunk
    TelemetryData &record = *service.telemetryData();
    QStringList tabNames = BasicSettingsController::basicParameterNames
                         + FailsafeSettingsController::failsafeParameterNames
                         + ThrowSettingsController::throwParameterNames;
    tabNames << QStringLiteral("FLTMODE_CH");
    for (int slot = 1; slot <= 6; ++slot)
        tabNames << QStringLiteral("FLTMODE%1").arg(slot);
    for (int port = 1; port <= SerialSettingsController::portCount; ++port)
        tabNames << SerialSettingsController::getSerialName(port) + QStringLiteral("_BAUD")
                 << SerialSettingsController::getSerialName(port) + QStringLiteral("_PROTOCOL");
    for (int output = 1; output <= ServoSettingsController::outputCount; ++output)
        for (const char *suffix : {"_FUNCTION", "_REVERSED", "_MIN", "_TRIM", "_MAX"})
            tabNames << ServoSettingsController::parameterName(output, QString::fromLatin1(suffix));
    for (const QString &name : tabNames)
        record.updateParameter({.name = name, .value = 1});
    if (record.parameters().size() < kParameters)
        return 1;

    benchFirstFrame();
    benchListeners(record);
    for (const TabCase &tab : {
             TabCase{"failsafe", "FailsafeSettingsTab.qml", registeredTab<FailsafeSettingsController>,
                     "FS_LONG_TIMEOUT", "build <= 50 ms, a value <= 2 ms"},
             TabCase{"throw-launch", "ThrowSettingsTab.qml", registeredTab<ThrowSettingsController>, "TKOFF_ALT",
                     "build <= 50 ms, a value <= 2 ms"},
         })
        benchTab(tab, record);
    for (const TabCase &tab : {
             TabCase{"mode", "ModeSettingsTab.qml", registeredTab<ModeSettingsController>, "FLTMODE2",
                     "a value <= 2 ms"},
             TabCase{"serial", "SerialSettingsTab.qml", registeredTab<SerialSettingsController>, "SERIAL1_BAUD",
                     "a value <= 2 ms"},
             TabCase{"servo", "ServoSettingsTab.qml", registeredTab<ServoSettingsController>, "SERVO3_MIN",
                     "build <= 150 ms, a value <= 2 ms"},
         })
        benchTab(tab, record);
    QStringList download = bench::arduPlaneNames(kParameters - int(tabNames.size()));
    download += tabNames;
    benchServoTabUnderLoad(service, download);
    return 0;
}
