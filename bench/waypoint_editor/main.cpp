// The waypoint editor page on a normal waypoint at 1280 x 800 in the software scene graph,
// its controller registered as the page's binding registers it. The altitude slider is
// dragged across its whole range at 60 updates a second (a pass of 10 s: 600 updates), as
// the slider's own movement reports them: each update writes the altitude, the panel
// follows in place, and a frame is drawn. Prints the GUI-thread CPU per update (median,
// p95, max over several passes; target under 2 ms) and whether any card was rebuilt.
#include "base_waypoint_edit_controller.h"
#include "frame_timing.h"
#include "headless_start.h"
#include "item_tree.h"
#include "registry.h"
#include "slider_setting.h"
#include "test_environment.h"
#include "waypoint_factory.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kUpdatesPerPass = 600; // 10 s at 60 updates a second
constexpr int kPasses = 5;
constexpr int kPageOwner = 1;

} // namespace

int main(int argc, char *argv[])
{
    nimbrel::bench::startHeadless();
    QGuiApplication app(argc, argv);
    TestEnvironment env;
    env.useLocale(QStringLiteral("en_US"));

    nimbrel::Registry::setCurrentOwner(kPageOwner);
    nimbrel::Registry::put(new BaseWaypointEditController(
        WaypointFactory::createWaypoint(16, 3, QGeoCoordinate(39.9, 116.4), 120, false, true, 5, 10, 20)));
    nimbrel::Registry::setCurrentOwner(0);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/pages/mission/views/WaypointEditView.qml")));
    view.resize(1280, 800);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view) || !view.rootObject()) {
        std::printf("the editor's window was not shown\n");
        return 1;
    }
    QQuickItem *altitudeCard = findItem(view.rootObject(), QStringLiteral("settingCard_mission.waypoint.altitude"));
    QPointer<QQuickItem> slider = altitudeCard ? findItem(altitudeCard, QStringLiteral("slider")) : nullptr;
    auto *card = slider ? qobject_cast<SliderSetting *>(slider->parentItem()->property("card").value<QObject *>())
                        : nullptr;
    if (!card) {
        std::printf("the altitude slider was not found\n");
        return 1;
    }
    auto *controller = nimbrel::Registry::find<BaseWaypointEditController>();
    renderFrame(view);

    std::vector<double> ms;
    const double step = card->max() / kUpdatesPerPass;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int update = 0; update <= kUpdatesPerPass; ++update) {
            const double value = std::round(update * step * 2) / 2; // the slider's 0.5 m steps
            const double start = threadCpuMs();
            card->slide(pass % 2 ? card->max() - value : value);
            QCoreApplication::processEvents();
            renderFrame(view);
            ms.push_back(threadCpuMs() - start);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("waypoint_editor: altitude slider across 0 to 20000 m, %d updates a pass, %d passes\n",
                kUpdatesPerPass, kPasses);
    std::printf("  per update (write, panel, frame): median %.3f ms, p95 %.3f ms, max %.3f ms (target < 2 ms)\n",
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    std::printf("  altitude held at the end: %.1f m; slider item kept throughout: %s\n",
                controller->waypoint()->altitude(), slider ? "yes" : "no");
    view.setSource(QUrl());
    nimbrel::Registry::releaseOwner(kPageOwner);
    return 0;
}
