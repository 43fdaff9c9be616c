// The parameter list page over ArduPlane's whole list (1406 documented names, their values
// arriving as PARAM_VALUE frames through the telemetry service), in the software scene
// graph at 1280 x 800. Prints:
//   - the filter once the search has paused, for several changes of the query, with the
//     page's list following it, and the frame after it;
//   - the GUI-thread CPU that a whole download costs with the page open, beyond the
//     download itself, with a frame drawn after each 1 KB chunk (a radio link's pace);
//   - the first frame of the page with the whole list held;
//   - the frames of a fast scroll through the list;
//   - the named-value dialog of the longest documented list: its opening to the first
//     frame, and the frames of a scroll through its grid;
//   - a tap on a bit of the bitmask dialog with the most bits, to the frame after it.
#include "arduplane_list.h"
#include "figures.h"
#include "frame_timing.h"
#include "headless_start.h"
#include "parameter_list_model.h"
#include "parameter_metadata.h"
#include "parameters_binding.h"
#include "parameters_controller.h"
#include "registry.h"
#include "run_until.h"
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
#include <algorithm>
#include <cstdio>
#include <memory>

using nimbrel::bench::Figures;

namespace {

constexpr int kParameters = 1406;
constexpr int kPageOwner = 1;
const QSize kWindow(1280, 800);

// The page on its controller, as its route shows it: the binding registers the controller
// and the view is handed it.
struct Page
{
    ParametersController *controller = nullptr;
    std::unique_ptr<QQuickView> view;

    // One engine for every opening, as the station's window has, its controls already
    // loaded by an earlier page.
    static QQmlEngine &engine()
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

    void open()
    {
        nimbrel::Registry::setCurrentOwner(kPageOwner);
        ParametersBinding::dependencies();
        controller = nimbrel::Registry::find<ParametersController>();
        nimbrel::Registry::setCurrentOwner(0);
        view = std::make_unique<QQuickView>(&engine(), nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(controller)}});
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/pages/parameters/views/ParametersView.qml")));
        view->resize(kWindow);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            std::printf("the page's window was not shown\n");
    }
    void close()
    {
        view.reset();
        nimbrel::Registry::releaseOwner(kPageOwner);
        controller = nullptr;
    }
    // The search as typed, and the filter at once rather than after the pause.
    void search(const QString &query)
    {
        controller->updateSearchText(query);
        controller->_updateFilteredParameters();
    }
    QQuickItem *list() const { return view->rootObject()->findChild<QQuickItem *>(QStringLiteral("parametersList")); }
};

void download(TelemetryService &service, const std::vector<QByteArray> &chunks, Page *page)
{
    service.requestParametersInit();
    for (const QByteArray &chunk : chunks) {
        (void)service.handleRawData(chunk);
        QCoreApplication::processEvents();
        if (page)
            renderFrame(*page->view);
    }
}

// GUI-thread milliseconds of a whole download from an empty cache, best of several.
double downloadMs(TelemetryService &service, const std::vector<QByteArray> &chunks, Page *page)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        service.clearData();
        if (page)
            renderFrame(*page->view);
        const double start = threadCpuMs();
        download(service, chunks, page);
        best = std::min(best, threadCpuMs() - start);
    }
    return best;
}

void benchFilter(Page &page, TelemetryData &record)
{
    std::printf("filter over %lld parameters once the search has paused (target <= 2 ms):\n",
                static_cast<long long>(record.parameters().size()));
    const QList<std::pair<const char *, const char *>> changes{
        {"", "thr"}, {"thr", ""}, {"", "batt"}, {"batt", "batt_low"}, {"", "zzz"}, {"zzz", ""}, {"", "a"}};
    Figures frames;
    for (const auto &[from, to] : changes) {
        Figures filter;
        for (int round = 0; round < 20; ++round) {
            page.search(QLatin1String(from));
            renderFrame(*page.view);
            const double start = threadCpuMs();
            page.search(QLatin1String(to));
            filter.add(threadCpuMs() - start);
            const double frame = threadCpuMs();
            renderFrame(*page.view);
            frames.add(threadCpuMs() - frame);
        }
        const QByteArray label = QByteArray("\"") + from + "\" to \"" + to + "\" ("
            + QByteArray::number(page.controller->filteredParameters()->count()) + " rows):";
        filter.print(label.constData());
    }
    frames.print("the frame after it:");

    ParameterListModel alone(&record);
    Figures model;
    for (int round = 0; round < 20; ++round) {
        alone.setQuery(QString());
        const double start = threadCpuMs();
        alone.setQuery(QStringLiteral("thr"));
        model.add(threadCpuMs() - start);
    }
    model.print("\"\" to \"thr\", no view on the rows:");
}

void benchDownload(TelemetryService &service, const std::vector<QByteArray> &chunks)
{
    const double alone = downloadMs(service, chunks, nullptr);
    std::printf("a whole download of %d values in %zu chunks, GUI-thread CPU (target <= 100 ms beyond it):\n",
                kParameters, chunks.size());
    std::printf("  %-34s %7.2f ms\n", "page closed:", alone);
    Page page;
    page.open();
    for (const char *query : {"thr", ""}) {
        page.search(QLatin1String(query));
        const double open = downloadMs(service, chunks, &page);
        const QByteArray label = QByteArray("page open, query \"") + query + "\", extra:";
        std::printf("  %-34s %7.2f ms (%d rows, a frame after each chunk)\n", label.constData(), open - alone,
                    page.controller->filteredParameters()->count());
    }
    page.close();
}

void benchFirstFrame()
{
    Figures first;
    for (int run = 0; run < 10; ++run) {
        QElapsedTimer elapsed;
        elapsed.start();
        Page page;
        page.open();
        bool drawn = false;
        QObject::connect(page.view.get(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
        if (!nimbrel::bench::runUntil([&drawn] { return drawn; }, 10000))
            std::printf("  no frame\n");
        first.add(double(elapsed.nsecsElapsed()) / 1e6);
        page.close();
    }
    const double cold = first.values().front();
    std::printf("first frame of the page with %d parameters held (target <= 150 ms):\n", kParameters);
    std::printf("  %-34s %6.2f ms\n", "first opening:", cold);
    first.print("every opening:");
}

void benchScroll()
{
    Page page;
    page.open();
    renderFrame(*page.view);
    QQuickItem *list = page.list();
    constexpr double kStep = 40; // px a frame: 2400 px a second at 60 frames a second
    const double end = list->property("contentHeight").toDouble() - list->height();
    Figures frames;
    double y = 0;
    double direction = 1;
    for (int frame = 0; frame < 1200; ++frame) {
        if ((y + kStep > end && direction > 0) || (y - kStep < 0 && direction < 0))
            direction = -direction;
        y += direction * kStep;
        const double start = threadCpuMs();
        list->setProperty("contentY", y);
        renderFrame(*page.view);
        frames.add(threadCpuMs() - start);
        QCoreApplication::processEvents();
    }
    std::printf("scrolling %d rows at %.0f px a frame (target 60 frames a second, 16.7 ms a frame):\n",
                page.controller->filteredParameters()->count(), kStep);
    frames.print("a frame:");
    std::printf("  %-34s %6.0f at the median, %.0f at p95\n", "frames a second:", 1000 / frames.at(0.5),
                1000 / frames.at(0.95));
    page.close();
}

// The documented parameter of the list with the most named values (or bits), set to 0
// in a 32-bit integer so that its editor opens on it; its row in the page's list.
int mostChoices(Page &page, TelemetryData &record, bool bits)
{
    QString widest;
    qsizetype most = 0;
    for (const Parameter &parameter : record.parameters()) {
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(parameter.name);
        const auto choices = entry ? (bits ? entry->bitmask() : entry->values()) : std::nullopt;
        if (choices && qsizetype(choices->size()) > most) {
            most = qsizetype(choices->size());
            widest = parameter.name;
        }
    }
    record.updateParameter({.name = widest, .value = 0, .type = 6});
    page.search(widest);
    for (int row = 0; row < page.controller->filteredParameters()->count(); ++row)
        if (page.controller->filteredParameters()->parameterAt(row).name == widest)
            return row;
    return -1;
}

void benchEnumDialog(TelemetryData &record)
{
    Page page;
    page.open();
    const int row = mostChoices(page, record, false);
    auto *dialog = page.view->rootObject()->findChild<QObject *>(QStringLiteral("enumSelectionDialog"));
    if (row < 0 || !dialog) {
        std::printf("no named-value parameter in the list\n");
        return;
    }
    Figures opening;
    for (int run = 0; run < 10; ++run) {
        bool drawn = false;
        const auto connection =
            QObject::connect(page.view.get(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
        QElapsedTimer elapsed;
        elapsed.start();
        page.controller->editParameter(row);
        if (!nimbrel::bench::runUntil([&drawn] { return drawn; }, 10000))
            std::printf("  no frame\n");
        opening.add(double(elapsed.nsecsElapsed()) / 1e6);
        QObject::disconnect(connection);
        if (run < 9) {
            page.controller->closeEditor();
            nimbrel::bench::runUntil([dialog] { return !dialog->property("visible").toBool(); }, 5000);
        }
    }
    const int cells = int(page.controller->enumSelection()->cells().size());
    std::printf("the named-value dialog of %s, %d values (target <= 100 ms):\n",
                qPrintable(page.controller->enumSelection()->name()), cells);
    opening.print("opening to its first frame:");

    nimbrel::bench::runUntil([dialog] { return dialog->property("opened").toBool(); }, 5000);
    auto *grid = dialog->property("contentItem").value<QQuickItem *>();
    constexpr double kStep = 20;
    const double end = grid->property("contentHeight").toDouble() - grid->height();
    Figures frames;
    double y = 0;
    double direction = 1;
    for (int frame = 0; frame < 600; ++frame) {
        if ((y + kStep > end && direction > 0) || (y - kStep < 0 && direction < 0))
            direction = -direction;
        y += direction * kStep;
        const double start = threadCpuMs();
        grid->setProperty("contentY", y);
        renderFrame(*page.view);
        frames.add(threadCpuMs() - start);
        QCoreApplication::processEvents();
    }
    std::printf("scrolling its grid at %.0f px a frame (target 60 frames a second, 16.7 ms a frame):\n", kStep);
    frames.print("a frame:");
    std::printf("  %-34s %6.0f at the median, %.0f at p95\n", "frames a second:", 1000 / frames.at(0.5),
                1000 / frames.at(0.95));
    page.close();
}

// The tap's own work and the redraw; the write it starts is one PARAM_SET frame.
void benchBitTap(TelemetryData &record)
{
    Page page;
    page.open();
    const int row = mostChoices(page, record, true);
    if (row < 0) {
        std::printf("no bitmask parameter in the list\n");
        return;
    }
    page.controller->editParameter(row);
    auto *dialog = page.view->rootObject()->findChild<QObject *>(QStringLiteral("bitmaskSelectionDialog"));
    nimbrel::bench::runUntil([dialog] { return dialog->property("opened").toBool(); }, 5000);
    BitmaskSelection *bits = page.controller->bitmaskSelection();
    const int cells = int(bits->cells().size());
    Figures taps;
    for (int tap = 0; tap < 400; ++tap) {
        renderFrame(*page.view);
        const double start = threadCpuMs();
        (void)bits->toggle(tap % cells);
        renderFrame(*page.view);
        taps.add(threadCpuMs() - start);
    }
    std::printf("a tap on a bit of %s, %d bits, to the frame after it (target <= 16 ms):\n",
                qPrintable(bits->name()), cells);
    taps.print("tap and frame:");
    page.close();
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
    const std::vector<QByteArray> chunks = bench::recordedDownload(bench::arduPlaneNames(kParameters));

    benchDownload(service, chunks);
    download(service, chunks, nullptr);
    TelemetryData &record = *service.telemetryData();
    if (record.parameters().size() != kParameters)
        return 1;
    {
        Page page;
        page.open();
        benchFilter(page, record);
        page.close();
    }
    benchFirstFrame();
    benchScroll();
    benchEnumDialog(record);
    benchBitTap(record);
    return 0;
}
