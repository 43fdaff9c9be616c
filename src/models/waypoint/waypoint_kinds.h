#pragma once

#include <QList>
#include <optional>

// One field of a kind: the MAVLink parameter it lives in, how a new item fills it, what
// goes to the aircraft, and the editor card that edits it.
struct WaypointKindField
{
    // None: carried and sent, with no card; Info: a card of text only, descriptionKey its text.
    enum class Control { None, Slider, Options, Info };

    int slot;                          // param1 to param4
    const char *labelKey = "";         // the card's title; an option group's texts sit under it
    Control control = Control::None;
    double min = 0;                    // slider range, in steps of (max - min) / divisions
    double max = 0;
    int divisions = 1;
    const char *unit = "";             // the slider's unit as shown
    const char *descriptionKey = "";   // "" for none; an option group has labelKey.desc
    QList<const char *> choices = {};  // option texts, labelKey.<choice>, standing for 0, 1, ...
    double defaultValue = 0;           // what a new item holds, and so what its card shows
    std::optional<double> nanShownAs = {}; // what the card shows for a NaN field
    std::optional<double> sentMax = {};    // sent clamped into [0, sentMax]; NaN as it is
    int shownWithSlot = 0;             // the card only while that field's whole number is shownWithValue
    int shownWithValue = 0;
    // ArduPlane does not keep the field: the card is disabled and says what it does instead,
    // with the value of aircraftParameter in {value} once the aircraft has told it
    // (aircraftNoteKey.unknown before).
    const char *aircraftNoteKey = nullptr;
    const char *aircraftParameter = nullptr;
};

// One item of information on a kind's row in the plan's list.
struct WaypointKindInfo
{
    enum class Format {
        WithUnit, // one decimal and the unit, "—" for no number
        Whole,    // cut towards zero, "—" for no number
        YesNo,    // labelKey.yes above 0, else labelKey.no
        Text,     // unitKey's text, whatever the item holds
        Shortest, // the shortest exact form, "—" for NaN
    };

    int line;            // 0 is the altitude's line, which only a kind with a position has
    const char *icon;
    const char *labelKey; // a text no translation table holds shows as it is ("Hold", "p1")
    int slot;
    Format format;
    const char *unitKey = "";
};

// A kind of mission item: its command, how it is named and drawn, what it carries.
struct WaypointKindRow
{
    enum class MapMark { None, LoiterCircle, LandingApproach };

    int command;
    const char *nameKey;
    const char *descriptionKey;
    const char *icon;
    bool hasPosition;
    QList<WaypointKindField> fields = {}; // in the editor's order
    QList<WaypointKindInfo> info = {};    // in the list row's order
    MapMark mark = MapMark::None;
    int markSlot = 0;                       // the loiter circle's radius
    bool landsAtTheEnd = false;             // a new one starts at the landing altitude
    const char *positionNoteKey = nullptr;  // ArduPlane does not keep the position

    // The field in `slot`; null for a parameter the kind does not carry.
    const WaypointKindField *field(int slot) const;
};

// The planner's kinds in the editor's order, and the row of every other command.
class WaypointKinds
{
public:
    WaypointKinds() = delete;

    static const QList<WaypointKindRow> &all();
    // Null for a command the planner has no kind for.
    static const WaypointKindRow *find(int command);
    // A command the planner has no kind for: its parameters as they are.
    static const WaypointKindRow &unknown();
};
