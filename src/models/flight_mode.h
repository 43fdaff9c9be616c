#pragma once

#include <QAnyStringView>
#include <QString>
#include <span>

// The flight-mode names the station shows: ArduPlane's custom-mode numbers (HEARTBEAT,
// DO_SET_MODE) and the short mode texts of the CRSF flight-mode frame.
class FlightMode
{
public:
    FlightMode() = delete;

    struct Entry
    {
        int number;
        QString name;
    };

    // Number to name, in table order (there is no mode 9). Names are case-sensitive.
    static std::span<const Entry> mavlinkModes();

    // "UNKNOWN" for a negative number or one without a name (the latter is printed).
    static QString getMavlinkModeName(qint64 customMode);
    // The number of the first entry named exactly `name`; -1 when there is none.
    static int getModeNumber(const QString &name);
    // The name for a CRSF mode text (exact match), "UNKNOWN" for any other text.
    static QString getCrsfModeName(QAnyStringView text);
};
