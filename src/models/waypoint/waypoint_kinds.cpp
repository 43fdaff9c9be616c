/*
 * Holds the table of mission-item kinds that the editor, the list and the factory read. Helper
 * functions build the fields that several rows share, and buildKinds lists one row per planned
 * command. all() keeps the list in a function-local static, built once on first use and never
 * changed, so the row pointers that find returns stay valid for the whole run. unknown() gives
 * every other command a row with no fields that shows its four parameters as they are.
 */
#include "waypoint_kinds.h"

#include "mavlink_enums.h"

#include <algorithm>

namespace {

namespace mavlink = nimbrel::mavlink;
using Control = WaypointKindField::Control;
using Format = WaypointKindInfo::Format;
using Mark = WaypointKindRow::MapMark;

// Keys shared by several rows: metres is an info item's unitKey, and the two notes are fields'
// aircraftNoteKey.
constexpr const char *metres = "mission.waypoint.edit.altitude.unit";
constexpr const char *headingNote = "mission.waypoint.arduplane.heading";
constexpr const char *loiterRadiusNote = "mission.waypoint.arduplane.loiter_radius";

// The slider runs from 10 to 1000 m in 990 divisions, which is steps of 1 m, and a new item starts
// at 10 m. With aircraftKeepsIt false, the field gets the ArduPlane note and WP_LOITER_RAD as the
// aircraft value to show. LOITER_TIME passes false and LOITER_TO_ALT passes true.
WaypointKindField loiterRadius(int slot, bool aircraftKeepsIt)
{
    return {.slot = slot, .labelKey = "mission.waypoint.loiter_radius", .control = Control::Slider, .min = 10,
            .max = 1000, .divisions = 990, .unit = "m", .defaultValue = 10,
            .aircraftNoteKey = aircraftKeepsIt ? nullptr : loiterRadiusNote,
            .aircraftParameter = aircraftKeepsIt ? nullptr : "WP_LOITER_RAD"};
}

// The choices no and yes send 0 and 1. The ArduPlane heading note is attached every time, but no
// aircraft parameter is named for it.
WaypointKindField headingRequired(int slot)
{
    return {.slot = slot, .labelKey = "mission.waypoint.heading_required", .control = Control::Options,
            .choices = {"no", "yes"}, .aircraftNoteKey = headingNote};
}

// The choice center sends 0 and exit sends 1. With no aircraft note, the card stays enabled.
WaypointKindField exitLocation(int slot)
{
    return {.slot = slot, .labelKey = "mission.waypoint.xtrack_location", .control = Control::Options,
            .choices = {"center", "exit"}};
}

// The slider runs from 0 to 359 degrees in 1-degree steps and defaults to 0. nanShownAs is left
// empty unless given: LAND passes none, and VTOL_LAND passes 0.
WaypointKindField yaw(int slot, const char *descriptionKey, std::optional<double> nanShownAs = {})
{
    return {.slot = slot, .labelKey = "mission.waypoint.yaw_angle", .control = Control::Slider, .min = 0,
            .max = 359, .divisions = 359, .unit = "°", .descriptionKey = descriptionKey, .nanShownAs = nanShownAs};
}

QList<WaypointKindRow> buildKinds()
{
    // NAV_WAYPOINT's slot-4 yaw has no control, so it is carried and sent without a card.
    // VTOL_TAKEOFF has no fields in slots 1 and 3, so the factory zeroes them. Its heading is sent
    // clamped into 0 to 4, and its yaw card shows only while slot 2 holds 3. RTL's only field is
    // slot 0, so it carries no parameter.
    return {
        {.command = mavlink::MAV_CMD_NAV_WAYPOINT,
         .nameKey = "mission.waypoint.type.normal",
         .descriptionKey = "mission.waypoint.type.normal.desc",
         .icon = "location_on",
         .hasPosition = true,
         .fields = {{.slot = 1, .labelKey = "mission.waypoint.hold_time", .control = Control::Slider, .min = 0,
                     .max = 300, .divisions = 300, .unit = "s"},
                    {.slot = 2, .labelKey = "mission.waypoint.radius", .control = Control::Slider, .min = 0,
                     .max = 100, .divisions = 100, .unit = "m"},
                    // From 0: the aircraft reads it as a distance, and a negative one means nothing to it.
                    {.slot = 3, .labelKey = "mission.waypoint.pass_radius", .control = Control::Slider, .min = 0,
                     .max = 100, .divisions = 100, .unit = "m"},
                    {.slot = 4, .labelKey = "mission.waypoint.yaw_angle"}},
         .info = {{1, "timelapse", "Hold", 1, Format::WithUnit, "s"},
                  {1, "route", "mission.waypoint.pass_radius", 3, Format::WithUnit, "m"}}},
        {.command = mavlink::MAV_CMD_NAV_LOITER_TIME,
         .nameKey = "mission.waypoint.type.loiter",
         .descriptionKey = "mission.waypoint.type.loiter.desc",
         .icon = "rotate_right",
         .hasPosition = true,
         .fields = {{.slot = 1, .labelKey = "mission.waypoint.hover_time", .control = Control::Slider, .min = 0,
                     .max = 600, .divisions = 600, .unit = "s"},
                    headingRequired(2),
                    // ArduPlane keeps only the sign, the direction of the circle.
                    loiterRadius(3, false),
                    exitLocation(4)},
         .info = {{1, "loop", "mission.waypoint.loiter_radius", 3, Format::WithUnit, metres},
                  {1, "timer", "mission.waypoint.hover_time", 1, Format::WithUnit,
                   "mission.waypoint.edit.hover_time.unit"}},
         .mark = Mark::LoiterCircle,
         .markSlot = 3},
        {.command = mavlink::MAV_CMD_NAV_LOITER_TO_ALT,
         .nameKey = "mission.waypoint.type.loiter_to_alt",
         .descriptionKey = "mission.waypoint.type.loiter_to_alt.desc",
         .icon = "height",
         .hasPosition = true,
         .fields = {headingRequired(1), loiterRadius(2, true), exitLocation(4)},
         .info = {{1, "height", "mission.waypoint.loiter_radius", 2, Format::WithUnit, metres},
                  {1, "merge", "mission.waypoint.heading_required", 1, Format::YesNo}},
         .mark = Mark::LoiterCircle,
         .markSlot = 2},
        {.command = mavlink::MAV_CMD_NAV_LAND,
         .nameKey = "mission.waypoint.type.land",
         .descriptionKey = "mission.waypoint.type.land.desc",
         .icon = "flight_land",
         .hasPosition = true,
         .fields = {{.slot = 1, .labelKey = "mission.waypoint.abort_altitude", .control = Control::Slider, .min = 0,
                     .max = 100, .divisions = 100, .unit = "m",
                     .descriptionKey = "mission.waypoint.abort_altitude.desc"},
                    yaw(4, ""),
                    {.slot = 2, .labelKey = "mission.waypoint.precision_land_mode", .control = Control::Options,
                     .choices = {"normal", "opportunistic", "required"}}},
         .info = {{0, "flight_land", "mission.waypoint.land.mode", 0, Format::Text, "mission.waypoint.land.landing"},
                  {1, "vertical_align_bottom", "mission.waypoint.abort_altitude", 1, Format::WithUnit, metres},
                  {1, "gps_fixed", "mission.waypoint.precision_mode", 2, Format::Whole}},
         .mark = Mark::LandingApproach,
         .landsAtTheEnd = true},
        {.command = mavlink::MAV_CMD_NAV_RETURN_TO_LAUNCH,
         .nameKey = "mission.waypoint.type.rtl",
         .descriptionKey = "mission.waypoint.type.rtl.desc",
         .icon = "home",
         .hasPosition = false,
         .fields = {{.slot = 0, .labelKey = "mission.waypoint.rtl.info", .control = Control::Info,
                     .descriptionKey = "mission.waypoint.rtl.description"}},
         .positionNoteKey = "mission.waypoint.arduplane.rtl_position"},
        {.command = mavlink::MAV_CMD_NAV_VTOL_TAKEOFF,
         .nameKey = "mission.waypoint.type.vtol_takeoff",
         .descriptionKey = "mission.waypoint.type.vtol_takeoff.desc",
         .icon = "flight_takeoff",
         .hasPosition = true,
         // Only the five heading modes exist; the yaw is used with the specified one (3).
         .fields = {{.slot = 2, .labelKey = "mission.waypoint.transition_heading", .control = Control::Options,
                     .choices = {"vehicle_default", "next_waypoint", "takeoff", "specified", "any"}, .sentMax = 4},
                    {.slot = 4, .labelKey = "mission.waypoint.yaw_angle", .control = Control::Slider, .min = 0,
                     .max = 359, .divisions = 359, .unit = "°", .descriptionKey = "mission.waypoint.yaw_angle.desc",
                     .nanShownAs = 0, .shownWithSlot = 2, .shownWithValue = 3}},
         .info = {{1, "navigation", "mission.waypoint.transition_heading", 2, Format::Whole}}},
        {.command = mavlink::MAV_CMD_NAV_VTOL_LAND,
         .nameKey = "mission.waypoint.type.vtol_land",
         .descriptionKey = "mission.waypoint.type.vtol_land.desc",
         .icon = "flight_land",
         .hasPosition = true,
         .fields = {{.slot = 1, .labelKey = "mission.waypoint.land_behavior", .control = Control::Options,
                     .choices = {"default", "fw_descent", "hover_descent"}},
                    {.slot = 3, .labelKey = "mission.waypoint.approach_altitude", .control = Control::Slider,
                     .min = 0, .max = 500, .divisions = 500, .unit = "m",
                     .descriptionKey = "mission.waypoint.approach_altitude.desc", .nanShownAs = 30},
                    yaw(4, "mission.waypoint.yaw_angle.desc", 0)},
         .info = {{1, "flight_land", "mission.waypoint.land_behavior", 1, Format::Whole},
                  {1, "height", "mission.waypoint.approach_altitude", 3, Format::WithUnit, metres}},
         .landsAtTheEnd = true},
    };
}

} // namespace

// The slot > 0 test means a slot-0 Info field is never returned. When two fields share a slot, the
// first one wins, and a slot outside 1 to 4 gives null.
const WaypointKindField *WaypointKindRow::field(int slot) const
{
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [slot](const WaypointKindField &field) { return field.slot == slot; });
    return slot > 0 && found != fields.end() ? &*found : nullptr;
}

// Built on the first call; the C++ rules for local statics make that initialisation thread-safe.
const QList<WaypointKindRow> &WaypointKinds::all()
{
    static const QList<WaypointKindRow> kinds = buildKinds();
    return kinds;
}

// A linear search of the seven rows; any other command gives null, which the factory turns into a
// NormalWaypoint.
const WaypointKindRow *WaypointKinds::find(int command)
{
    const QList<WaypointKindRow> &kinds = all();
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [command](const WaypointKindRow &kind) { return kind.command == command; });
    return found != kinds.end() ? &*found : nullptr;
}

const WaypointKindRow &WaypointKinds::unknown()
{
    static const WaypointKindRow row{
        .command = -1,
        .nameKey = "waypoints.cmd.unknown",
        .descriptionKey = "",
        .icon = "location_on",
        .hasPosition = false,
        .fields = {},
        .info = {{1, "tune", "p1", 1, Format::Shortest},
                 {1, "tune", "p2", 2, Format::Shortest},
                 {2, "tune", "p3", 3, Format::Shortest},
                 {2, "tune", "p4", 4, Format::Shortest}},
    };
    // A reference to a function-local static, so it lives for the whole run.
    return row;
}
