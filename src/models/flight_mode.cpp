/*
 * Keeps a fixed table of ArduPlane modes and answers lookups in it: by number, by name in any
 * case, or by exact name. A separate table translates CRSF mode texts into names. A lookup that
 * finds nothing returns "UNKNOWN", a default icon or -1. Both tables are function-local statics,
 * built on the first call and shared by every later one.
 */
#include "flight_mode.h"

#include "console.h"

#include <algorithm>
#include <array>

namespace {

// A static, so every miss returns a reference to the same string instead of building a new one.
const QString &unknown()
{
    static const QString name = QStringLiteral("UNKNOWN");
    return name;
}

} // namespace

std::span<const FlightMode::Entry> FlightMode::mavlinkModes()
{
    using enum Kind;
    // The array size has to equal the number of entries. A larger size would leave default
    // entries, with number 0 and an empty name, at the end of the table.
    static const std::array<Entry, 27> modes{{
        {0, QStringLiteral("Manual"), QStringLiteral("sports_motorsports"), other},
        {1, QStringLiteral("CIRCLE"), QStringLiteral("rotate_right"), other},
        {2, QStringLiteral("STABILIZE"), QStringLiteral("control_camera"), stabilize},
        {3, QStringLiteral("TRAINING"), QStringLiteral("school"), other},
        {4, QStringLiteral("ACRO"), QStringLiteral("rotate_90_degrees_ccw"), other},
        {5, QStringLiteral("FBWA"), QStringLiteral("flight"), other},
        {6, QStringLiteral("FBWB"), QStringLiteral("flight_takeoff"), other},
        {7, QStringLiteral("CRUISE"), QStringLiteral("near_me"), other},
        {8, QStringLiteral("AUTOTUNE"), QStringLiteral("tune"), other},
        {10, QStringLiteral("Auto"), QStringLiteral("auto_mode"), automatic},
        {11, QStringLiteral("RTL"), QStringLiteral("home"), returning},
        {12, QStringLiteral("Loiter"), QStringLiteral("radar"), loiter},
        {13, QStringLiteral("TAKEOFF"), QStringLiteral("flight_takeoff"), other},
        {14, QStringLiteral("AVOID_ADSB"), QStringLiteral("warning"), other},
        {15, QStringLiteral("Guided"), QStringLiteral("navigation"), guided},
        {16, QStringLiteral("INITIALISING"), QStringLiteral("hourglass_empty"), other},
        {17, QStringLiteral("QSTABILIZE"), QStringLiteral("propane"), other},
        {18, QStringLiteral("QHOVER"), QStringLiteral("hub"), other},
        {19, QStringLiteral("QLOITER"), QStringLiteral("track_changes"), other},
        {20, QStringLiteral("QLAND"), QStringLiteral("flight_land"), landing},
        {21, QStringLiteral("QRTL"), QStringLiteral("home"), returning},
        {22, QStringLiteral("QAUTOTUNE"), QStringLiteral("tune"), other},
        {23, QStringLiteral("QACRO"), QStringLiteral("rotate_90_degrees_ccw"), other},
        {24, QStringLiteral("THERMAL"), QStringLiteral("thermostat"), other},
        {25, QStringLiteral("Loiter to QLand"), QStringLiteral("flight_land"), landing},
        {26, QStringLiteral("AUTOLAND"), QStringLiteral("flight_land"), landing},
        {27, QStringLiteral("FS"), QStringLiteral("warning"), other},
    }};
    // The span views static storage, so the entries, and the pointers that findMode returns into
    // them, stay valid for the life of the program.
    return modes;
}

QString FlightMode::getMavlinkModeName(qint64 customMode)
{
    // A negative number is answered before the search and is never printed; for example, -1 gives
    // "UNKNOWN" silently.
    if (customMode < 0)
        return unknown();
    const auto modes = mavlinkModes();
    // The search projects on number and returns the first match; for example, 11 gives "RTL".
    const auto found = std::ranges::find(modes, customMode, &Entry::number);
    if (found != modes.end())
        return found->name;
    // Only a non-negative number missing from the table gets here; 9 is one example.
    nimbrel::print(QStringLiteral("Unmapped custom mode: %1").arg(customMode));
    return unknown();
}

const FlightMode::Entry *FlightMode::findMode(QStringView name)
{
    const auto modes = mavlinkModes();
    // The comparison ignores case, so "LOITER" and "loiter" both find entry 12, "Loiter". The
    // first match in table order wins.
    const auto found = std::ranges::find_if(
        modes, [name](const Entry &entry) { return name.compare(entry.name, Qt::CaseInsensitive) == 0; });
    return found != modes.end() ? &*found : nullptr;
}

QString FlightMode::getModeIcon(QStringView name)
{
    const Entry *mode = findMode(name);
    return mode ? mode->icon : QStringLiteral("flight_takeoff");
}

int FlightMode::getModeNumber(const QString &name)
{
    const auto modes = mavlinkModes();
    // Exact and case-sensitive: "Loiter" gives 12, but "LOITER" gives -1. Use findMode for a
    // lookup that ignores case.
    const auto found = std::ranges::find(modes, name, &Entry::name);
    return found != modes.end() ? found->number : -1;
}

QString FlightMode::getCrsfModeName(QAnyStringView text)
{
    struct CrsfEntry
    {
        // Views over u"" literals, which have static storage, so the views stay valid for as long
        // as the static table does.
        QAnyStringView text;
        QString name;
    };
    // Tested in this order; several texts give one name.
    static const std::array<CrsfEntry, 20> modes{{
        {u"AIR", QStringLiteral("ACRO")},
        {u"ACRO", QStringLiteral("ACRO")},
        {u"MANU", QStringLiteral("MANUAL")},
        {u"RTH", QStringLiteral("RTL")},
        {u"HOLD", QStringLiteral("LOITER")},
        {u"HRST", QStringLiteral("UNKNOW")},
        {u"AH", QStringLiteral("FBWA")},
        {u"3CRS", QStringLiteral("CRUISE")},
        {u"CRUZ", QStringLiteral("CRUISE")},
        {u"CRS", QStringLiteral("CRUISE")},
        {u"CRSH", QStringLiteral("CRUISE")},
        {u"WP", QStringLiteral("AUTO")},
        {u"ANGH", QStringLiteral("FBWB")},
        {u"STAB", QStringLiteral("FBWB")},
        {u"HOR", QStringLiteral("STABILIZE")},
        {u"WAIT", QStringLiteral("MANUAL")},
        {u"LAND", QStringLiteral("RTL")},
        {u"!ERR", QStringLiteral("ERROR")},
        {u"OK", QStringLiteral("DISARMED")},
        {u"!FS!", QStringLiteral("FS")},
    }};
    // Each comparison is on the whole text and is case-sensitive, so "CRS" does not match "CRSH"
    // and "hold" falls through.
    for (const CrsfEntry &entry : modes)
        if (QAnyStringView::compare(entry.text, text) == 0)
            return entry.name;
    return unknown();
}
