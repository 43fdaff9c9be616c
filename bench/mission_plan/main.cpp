// Builds a plan of 700 items through the planning controller, as taps in adding mode
// would, then deletes them one by one at the head (each delete confirmed at once), with a
// listener on the plan's announcements and on its rows, as the page has. Prints the time
// per add and per delete (median and worst of several runs) and the announcements per
// operation.
#include "figures.h"
#include "location_util.h"
#include "mission_planning_controller.h"
#include "ui_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using nimbrel::bench::Figures;

namespace {

constexpr int kItems = 700;
constexpr int kRuns = 5;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    LocationUtil::setSourceFactory([](QObject *) { return nullptr; });
    QObject::connect(UiUtil::instance(), &UiUtil::dialogRequested, UiUtil::instance(),
                     [](int dialogId) { UiUtil::instance()->answerDialog(dialogId, true); });

    Figures adds, deletes;
    long announcements = 0, rowSignals = 0;
    long addAnnouncements = 0, deleteAnnouncements = 0, addRowSignals = 0, deleteRowSignals = 0;
    for (int run = 0; run < kRuns; ++run) {
        MissionPlanningController controller(nullptr, nullptr);
        controller.onInit();
        QObject::connect(&controller, &MissionPlanningController::waypointsChanged, [&] { ++announcements; });
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(controller.plan(), signal, [&] { ++rowSignals; });
        QObject::connect(controller.plan(), &QAbstractItemModel::dataChanged, [&] { ++rowSignals; });
        controller.toggleAddingMode();
        QElapsedTimer timer;
        announcements = rowSignals = 0;
        for (int i = 0; i < kItems; ++i) {
            const QGeoCoordinate where(39.9 + i * 1e-4, 116.4 + (i % 20) * 1e-4);
            timer.start();
            controller.onMapTap(where);
            controller._addWaypoint(where, i % 2 ? 16 : 19);
            adds.add(timer.nsecsElapsed() / 1e3);
        }
        addAnnouncements += announcements;
        addRowSignals += rowSignals;
        announcements = rowSignals = 0;
        for (int i = 0; i < kItems; ++i) {
            timer.start();
            controller.removeWaypoint(0);
            deletes.add(timer.nsecsElapsed() / 1e3);
        }
        deleteAnnouncements += announcements;
        deleteRowSignals += rowSignals;
        controller.onClose();
    }
    const double operations = double(kItems) * kRuns;
    std::printf("mission_plan: %d items, %d runs\n", kItems, kRuns);
    adds.print("add", "us");
    std::printf("  %.2f announcements and %.2f row signals each\n", addAnnouncements / operations,
                addRowSignals / operations);
    deletes.print("delete", "us");
    std::printf("  %.2f announcements and %.2f row signals each\n", deleteAnnouncements / operations,
                deleteRowSignals / operations);
    return 0;
}
