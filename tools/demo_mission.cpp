#include "demo_mission.h"

#include <cmath>

namespace demo {

namespace {

struct Item
{
    int command;
    double east, north; // m from the centre; NaN for an item without a position
    double altitude;
    double param1 = 0, param2 = 0, param3 = 0, param4 = 0;
};

Waypoint waypointOf(int seq, const QGeoCoordinate &centre, const Item &item)
{
    const QGeoCoordinate position =
        std::isnan(item.east)
            ? QGeoCoordinate(0, 0)
            : centre.atDistanceAndAzimuth(std::hypot(item.east, item.north),
                                          std::atan2(item.east, item.north) * 180 / M_PI);
    return {seq,         position,    item.altitude, item.command, item.param1, item.param2,
            item.param3, item.param4, seq == 0,      true};
}

} // namespace

QList<Waypoint> missionOfEveryKind(const QGeoCoordinate &centre)
{
    const double none = std::nan("");
    const Item items[] = {
        {84, -420, -250, 40, 0, 1, 0, none},       // VTOL take-off
        {16, -250, 120, 120, 0, 5, 0, none},       // waypoint, 5 m acceptance radius
        {19, 60, 380, 150, 30, 0, 90, none},       // loiter 30 s on a 90 m circle
        {16, 380, 260, 150, 0, 0, 0, none},        // waypoint
        {31, 430, -120, 100, 1, 70, 0, none},      // loiter down to 100 m on a 70 m circle
        {178, none, none, 0, 0, 22, -1, 0},        // change speed: a command the list does not know
        {21, 120, -320, 0, 0, 0, 0, none},         // landing
        {85, -160, -380, 0, 0, 0, 0, none},        // VTOL landing
        {20, none, none, 0, 0, 0, 0, 0},           // return to launch
    };
    QList<Waypoint> plan;
    for (const Item &item : items)
        plan.append(waypointOf(int(plan.size()), centre, item));
    return plan;
}

QList<Waypoint> survey(const QGeoCoordinate &start, int count, double spacing, int loiterEvery)
{
    constexpr int perRow = 25;
    QList<Waypoint> plan;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = row % 2 ? perRow - 1 - i % perRow : i % perRow;
        const bool loiter = loiterEvery > 0 && i % loiterEvery == loiterEvery - 1;
        Item item{loiter ? 19 : 16, column * spacing, row * spacing, 120};
        if (loiter)
            item.param3 = 25;
        plan.append(waypointOf(i, start, item));
    }
    return plan;
}

} // namespace demo
