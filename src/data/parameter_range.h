#pragma once

#include "parameter.h"

#include <QString>
#include <QStringView>
#include <optional>

// The bounds a new value of a parameter must keep: those the parameter carries, else the
// range ArduPilot documents for its name. A value the aircraft already holds outside them
// is still shown as it is; only a new one is refused.
struct ParameterRange
{
    double min = 0;
    double max = 0;
    QString units{}; // the documented unit in words ("percent"), or ""

    // The documentation's range of `name`; none for a parameter documented without one,
    // or by its named values only.
    static std::optional<ParameterRange> documented(QStringView name);
    // The parameter's own bounds when it has them (with the documented unit), else the
    // documentation's.
    static std::optional<ParameterRange> of(const Parameter &parameter);

    bool contains(double value) const { return value >= min && value <= max; }
    // "(0.0 - 100.0)", as a row and the number panel show it.
    QString boundsText() const;
    // Why a value outside is refused: "THR_MAX must be between 0 and 100 percent".
    QString refusal(const QString &name) const;
};
