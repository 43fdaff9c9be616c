#pragma once

#include "parameter.h"

#include <QString>

class ParameterMetadataEntry;

// How the parameter list shows one parameter, by its documentation: its kind (which
// editor a tap opens), the value text, the mark at the end of the first line, the range
// and the unit chip. A documented choice or bitmask whose value is not a whole number is
// shown and edited as a plain number: the label of its truncated value would name a
// different setting (a bitmask likewise, and one beyond 64 bits).
struct ParameterRow
{
    enum class Kind { Enumerated, Bitmask, Plain };

    Kind kind = Kind::Plain;
    QString valueText;
    QString markIcon;  // "list", "checklist", "edit", or "" for a plain number with a unit
    QString rangeText; // "(0.0 - 100.0)" for a plain number with a known range, else ""
    QString unitText;  // a plain number's documented unit, else ""

    // By the built-in documentation of the parameter's name.
    static ParameterRow of(const Parameter &parameter);
    // By `entry`, or as undocumented when it is null.
    static ParameterRow of(const Parameter &parameter, const ParameterMetadataEntry *entry);

    // A finite value without a fraction.
    static bool isWhole(double value);
};
