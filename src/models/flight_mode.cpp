#include "flight_mode.h"

#include "console.h"

#include <algorithm>
#include <array>

namespace {

const QString &unknown()
{
    static const QString name = QStringLiteral("UNKNOWN");
    return name;
}

} // namespace

std::span<const FlightMode::Entry> FlightMode::mavlinkModes()
{
    static const std::array<Entry, 27> modes{{
        {0, QStringLiteral("Manual")},
        {1, QStringLiteral("CIRCLE")},
        {2, QStringLiteral("STABILIZE")},
        {3, QStringLiteral("TRAINING")},
        {4, QStringLiteral("ACRO")},
        {5, QStringLiteral("FBWA")},
        {6, QStringLiteral("FBWB")},
        {7, QStringLiteral("CRUISE")},
        {8, QStringLiteral("AUTOTUNE")},
        {10, QStringLiteral("Auto")},
        {11, QStringLiteral("RTL")},
        {12, QStringLiteral("Loiter")},
        {13, QStringLiteral("TAKEOFF")},
        {14, QStringLiteral("AVOID_ADSB")},
        {15, QStringLiteral("Guided")},
        {16, QStringLiteral("INITIALISING")},
        {17, QStringLiteral("QSTABILIZE")},
        {18, QStringLiteral("QHOVER")},
        {19, QStringLiteral("QLOITER")},
        {20, QStringLiteral("QLAND")},
        {21, QStringLiteral("QRTL")},
        {22, QStringLiteral("QAUTOTUNE")},
        {23, QStringLiteral("QACRO")},
        {24, QStringLiteral("THERMAL")},
        {25, QStringLiteral("Loiter to QLand")},
        {26, QStringLiteral("AUTOLAND")},
        {27, QStringLiteral("FS")},
    }};
    return modes;
}

QString FlightMode::getMavlinkModeName(qint64 customMode)
{
    if (customMode < 0)
        return unknown();
    const auto modes = mavlinkModes();
    const auto found = std::ranges::find(modes, customMode, &Entry::number);
    if (found != modes.end())
        return found->name;
    nimbrel::print(QStringLiteral("Unmapped custom mode: %1").arg(customMode));
    return unknown();
}

int FlightMode::getModeNumber(const QString &name)
{
    const auto modes = mavlinkModes();
    const auto found = std::ranges::find(modes, name, &Entry::name);
    return found != modes.end() ? found->number : -1;
}

QString FlightMode::getCrsfModeName(QAnyStringView text)
{
    struct CrsfEntry
    {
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
    for (const CrsfEntry &entry : modes)
        if (QAnyStringView::compare(entry.text, text) == 0)
            return entry.name;
    return unknown();
}
