#pragma once

#include "command_result.h"

#include <QString>

// What the operator reads when a command from a page did not end in the aircraft's
// acceptance: "Arming refused: Battery 1 below minimum arming voltage", or the outcome in
// words when the aircraft gave no reason; "Not connected to an aircraft" with no link.
class CommandFeedback
{
public:
    CommandFeedback() = delete;

    enum class Action { arm, disarm, modeChange, goTo };

    // Empty for an accepted command.
    static QString message(Action action, const CommandResult &result);
    // message() as an error toast, when there is one.
    static void report(Action action, const CommandResult &result);
    // The aircraft's text as the operator reads it after "refused:": ArduPilot's
    // "PreArm: " and "Arm: " prefixes say again what the sentence already says.
    static QString readableReason(const QString &reason);
};
