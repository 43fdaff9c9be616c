// The flight-controller settings screen over ArduPlane's whole list (1406 names and the
// nine of the basic tab, in the cache), in the software scene graph at 1280 x 800. Prints:
//   - opening the screen: its binding registers the tab controllers, the view is built and
//     its first frame drawn (wall time);
//   - what one PARAM_VALUE costs the tab listeners: the record's update with the screen
//     open, less the same update with it closed.
#include "arduplane_list.h"
#include "basic_settings_controller.h"
#include "fc_settings_binding.h"
#include "fc_settings_controller.h"
#include "figures.h"
#include "frame_timing.h"
#include "registry.h"
#include "station.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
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
// by an earlier page.
QQmlEngine &engine()
{
    static QQmlEngine *shared = [] {
        auto *engine = new QQmlEngine;
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickView earlier(engine, nullptr);
        earlier.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/pages/placeholder/PlaceholderView.qml")));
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
    const int listeners = 1; // the tabs built so far: the basic one
    std::printf("one PARAM_VALUE into a cache of %lld, %d tab listener(s) (target <= 50 us a listener):\n",
                static_cast<long long>(record.parameters().size()), listeners);
    closed.print("screen closed:", "us");
    open.print("screen open:", "us");
    std::printf("  %-40s %7.2f us at the median\n", "a listener's share:", (open.at(0.5) - closed.at(0.5)) / listeners);
    screen.close();
}

} // namespace

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\nnimbrel.console=false"));
    QGuiApplication app(argc, argv);
    Station station;
    station.env.useLocale(QStringLiteral("en_US"));
    TelemetryService &service = *station.service;
    if (!service.setAdapter(QStringLiteral("mavlink")).ok())
        return 1;
    service.requestParametersInit();
    for (const QByteArray &chunk : bench::recordedDownload(bench::arduPlaneNames(kParameters)))
        service.handleRawData(chunk);
    TelemetryData &record = *service.telemetryData();
    for (const QString &name : BasicSettingsController::basicParameterNames)
        record.updateParameter({.name = name, .value = 50});
    if (record.parameters().size() < kParameters)
        return 1;

    benchFirstFrame();
    benchListeners(record);
    return 0;
}
