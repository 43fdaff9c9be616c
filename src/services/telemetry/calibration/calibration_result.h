#pragma once

#include "command_result.h"

#include <QString>
#include <functional>

// How a calibration run ended, always from what the aircraft sent back or from its silence.
enum class CalibrationEnd {
    succeeded,    // the aircraft reported the result; `text` is its report
    refused,      // the aircraft refused the start or reported a failure; `text` is its reason
    armed,        // the aircraft refused the start because it is armed; `text` is its reason
    timedOut,     // the start was never answered
    notConfirmed, // the start was taken, but no result came
    noLink,       // nothing went out
    cancelled     // the station stopped the run (and the aircraft took it, where it is told)
};

struct CalibrationResult
{
    CalibrationEnd end = CalibrationEnd::noLink;
    QString text; // the aircraft's own words, empty when it gave none

    bool succeeded() const { return end == CalibrationEnd::succeeded; }
};

using CalibrationDone = std::function<void(const CalibrationResult &)>;

// ArduPilot's refusal of a calibration while armed ("Disarm to allow calibration",
// "Disarm to allow compass calibration"), which it may send below WARNING.
inline bool saysArmed(const QString &text)
{
    return text.startsWith(QLatin1String("Disarm to allow"));
}

// The end of a run whose start the aircraft did not take; `armedSaid`: the aircraft said
// it will not calibrate while armed.
inline CalibrationResult calibrationEndOf(const CommandResult &start, bool armedSaid = false)
{
    switch (start.outcome) {
    case CommandOutcome::timedOut: return {CalibrationEnd::timedOut, {}};
    case CommandOutcome::noLink:
    case CommandOutcome::notSupportedByProtocol: return {CalibrationEnd::noLink, {}};
    default: return {armedSaid ? CalibrationEnd::armed : CalibrationEnd::refused, start.reason};
    }
}
