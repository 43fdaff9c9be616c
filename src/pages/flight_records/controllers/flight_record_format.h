#pragma once

#include <QString>

// The texts of a recorded flight's statistics on the record list.
class FlightRecordFormat
{
public:
    FlightRecordFormat() = delete;

    // Whole hours and minutes from an hour on ("1h2min"), minutes and seconds below it
    // ("1min1s"), seconds below a minute ("59s"), in the interface language's units and
    // without the parts that are 0. A negative duration reads as 0 s.
    static QString duration(int seconds);
    // Metres with one decimal below a kilometre ("999.0m"), kilometres with two from
    // there on ("1.00km").
    static QString distance(double metres);
    // "120.5m"
    static QString altitude(double metres);
    // "65.0km/h"
    static QString speed(double kilometresPerHour);
};
