#pragma once

#include <QAnyStringView>
#include <QString>
#include <span>

// The flight-mode names the station shows: ArduPlane's custom-mode numbers (HEARTBEAT,
// DO_SET_MODE) and the short mode texts of the CRSF flight-mode frame. The one table of
// ArduPlane's modes also gives each its icon, for the status bar and the mode selector.
class FlightMode
{
public:
    FlightMode() = delete;

    // What a mode does with the aircraft, which gives its colour on the status bar.
    enum class Kind { other, stabilize, loiter, returning, automatic, guided, landing };

    struct Entry
    {
        int number;
        QString name;
        QString icon; // a Material icon name
        Kind kind;
    };

    // Every ArduPlane mode, in number order (there is no mode 9). Names are case-sensitive.
    static std::span<const Entry> mavlinkModes();
    // The mode named `name` in any case (CRSF's names are upper-case), or nullptr.
    static const Entry *findMode(QStringView name);
    // The icon of the mode named `name` in any case; "flight_takeoff" for any other name.
    static QString getModeIcon(QStringView name);

    // "UNKNOWN" for a negative number or one without a name (the latter is printed).
    static QString getMavlinkModeName(qint64 customMode);
    // The number of the first entry named exactly `name`; -1 when there is none.
    static int getModeNumber(const QString &name);
    // The name for a CRSF mode text (exact match), "UNKNOWN" for any other text.
    static QString getCrsfModeName(QAnyStringView text);
};
