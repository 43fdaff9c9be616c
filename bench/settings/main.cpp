// The settings pages on the real window, headless (software scene graph), the home page
// beneath them. Prints, over many repeats:
//   - a switch of the interface language with the language page on top of the hub:
//     from the tap to the end of the next frame, every visible text redrawn;
//   - the opening of each settings page: from the push to the end of its first frame
//     (the page transition that follows is not counted);
//   - a setter change with the voice page shown, to the end of the next frame, and apart
//     the settings store's write that the change brings;
//   - the opening of the track-colour dialog, to the end of its first frame.
// The first repeat is printed apart: it loads the page's QML, or draws a language's glyphs
// for the first time.
//
//     bench_settings [repeats, default 40]
//
// Map tiles are asked of 127.0.0.1 (refused at once), so the figures hold no network.

#include "app_state.h"
#include "main_controller.h"
#include "my_app.h"
#include "registry.h"
#include "router.h"
#include "settings_pages.h"
#include "station_sandbox.h"
#include "storage_util.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Milliseconds from `act` to the end of the frame that follows it.
double untilNextFrame(QQuickWindow *window, const std::function<void()> &act)
{
    QEventLoop loop;
    QElapsedTimer timer;
    double elapsed = -1;
    const auto swapped = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        elapsed = timer.nsecsElapsed() / 1e6;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    timer.start();
    act();
    window->update();
    loop.exec();
    QObject::disconnect(swapped);
    return elapsed;
}

// Lets the page transitions end.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The first figure apart (it loads the page's QML, or a language's glyphs), then the
// median, the 90th percentile and the worst of the others.
void report(const char *what, std::vector<double> figures, double target)
{
    const double first = figures.front();
    std::vector<double> rest(figures.begin() + 1, figures.end());
    std::sort(rest.begin(), rest.end());
    std::printf("%-22s first %7.2f ms, then median %6.2f ms, 90th %6.2f ms, worst %6.2f ms  (target <= %.0f; "
                "%zu repeats)\n",
                what, first, rest[rest.size() / 2], rest[rest.size() * 9 / 10], rest.back(), target, figures.size());
}

} // namespace

int main(int argc, char *argv[])
{
    const int repeats = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 40;
    nimbrel::bench::StationSandbox sandbox;
    QGuiApplication app(argc, argv);
    if (!sandbox.start())
        return 1;
    QQmlApplicationEngine engine;
    if (!MyApp(initialRoute()).build(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1280, 800);
    idle(500);
    auto *main = nimbrel::Registry::find<MainController>();
    if (!main || !main->isReady())
        return 1;

    auto *router = nimbrel::Router::instance();
    router->push(QStringLiteral("/settings"));
    idle(400);
    const QMetaEnum pages = QMetaEnum::fromType<SettingsPages::Page>();
    SettingsPages settingsPages;
    for (int i = 0; i < pages.keyCount(); ++i) {
        const auto page = SettingsPages::Page(pages.value(i));
        std::vector<double> figures;
        for (int r = 0; r < repeats; ++r) {
            figures.push_back(untilNextFrame(window, [&] { settingsPages.open(page); }));
            idle(300);
            router->back();
            idle(300);
        }
        report((QByteArrayLiteral("open ") + pages.key(i)).constData(), figures, 100);
    }

    settingsPages.open(SettingsPages::Page::languagePage);
    idle(400);
    AppState *state = AppState::instance();
    std::vector<double> switches;
    for (int r = 0; r < repeats; ++r) {
        const auto next = state->language() == AppEnums::Language::chinese ? AppEnums::Language::english
                                                                            : AppEnums::Language::chinese;
        switches.push_back(untilNextFrame(window, [&] { state->updateLanguage(next); }));
        idle(50);
    }
    report("switch the language", switches, 150);
    router->back();
    idle(400);

    // A setter change with the voice page shown: every box shows its stored value again.
    settingsPages.open(SettingsPages::Page::voicePage);
    idle(400);
    std::vector<double> rebuilds;
    for (int r = 0; r < repeats; ++r) {
        rebuilds.push_back(untilNextFrame(window, [&] { state->updateSpeedAlertEnabled(!state->speedAlertEnabled()); }));
        idle(50);
    }
    report("voice setter change", rebuilds, 16);
    // Of which the settings store's write of the changed value (the file rewritten and synced).
    std::vector<double> writes;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        if (!StorageUtil::setBool(QStringLiteral("speedAlertEnabled"), r % 2 == 0).valueOr(false))
            return 1;
        writes.push_back(timer.nsecsElapsed() / 1e6);
        idle(50);
    }
    report("  of which the store", writes, 16);
    router->back();
    idle(400);

    settingsPages.open(SettingsPages::Page::interfacePage);
    idle(400);
    QObject *dialog = window->findChild<QObject *>(QStringLiteral("trackColorDialog"));
    if (!dialog)
        return 1;
    std::vector<double> dialogs;
    for (int r = 0; r < repeats; ++r) {
        dialogs.push_back(untilNextFrame(window, [&] { QMetaObject::invokeMethod(dialog, "open"); }));
        idle(300);
        QMetaObject::invokeMethod(dialog, "close");
        idle(300);
    }
    report("open the colour dialog", dialogs, 50);
    return 0;
}
