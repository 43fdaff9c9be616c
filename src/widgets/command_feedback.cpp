/*
 * Turns the result of an operator's command into the text the operator sees. message() returns
 * nothing for accepted or in-progress commands and a fixed text when there is no link or the
 * protocol cannot carry the command. For every other outcome it fills the action's refusal
 * sentence with the aircraft's own reason, or with the outcome in words when the aircraft gave
 * none. report() passes a non-empty message to the error snack bar.
 */
#include "command_feedback.h"

#include "translator.h"
#include "ui_util.h"

#include <array>

namespace {

// Only the failure outcomes have their own words; any other outcome gets the generic "failed"
// text.
QString outcomeWords(CommandOutcome outcome)
{
    switch (outcome) {
    case CommandOutcome::timedOut: return nimbrel::tr(QStringLiteral("command.outcome.timed_out"));
    case CommandOutcome::temporarilyRejected: return nimbrel::tr(QStringLiteral("command.outcome.temporarily_rejected"));
    case CommandOutcome::denied: return nimbrel::tr(QStringLiteral("command.outcome.denied"));
    case CommandOutcome::unsupported: return nimbrel::tr(QStringLiteral("command.outcome.unsupported"));
    case CommandOutcome::cancelled: return nimbrel::tr(QStringLiteral("command.outcome.cancelled"));
    default: return nimbrel::tr(QStringLiteral("command.outcome.failed"));
    }
}

// Returns an untranslated key, which message() translates and then fills. The empty string after
// the switch is reached only for a value outside the four enumerators.
QString refusalKey(CommandFeedback::Action action)
{
    switch (action) {
    case CommandFeedback::Action::arm: return QStringLiteral("command.arm_refused");
    case CommandFeedback::Action::disarm: return QStringLiteral("command.disarm_refused");
    case CommandFeedback::Action::modeChange: return QStringLiteral("command.mode_refused");
    case CommandFeedback::Action::goTo: return QStringLiteral("command.goto_refused");
    }
    return {};
}

} // namespace

// Case-sensitive, and at most one prefix is removed, tried in array order: "PreArm: Battery 1 low"
// gives "Battery 1 low", while "Arm: PreArm: x" keeps "PreArm: x".
QString CommandFeedback::readableReason(const QString &reason)
{
    static const std::array<QString, 2> prefixes{QStringLiteral("PreArm: "), QStringLiteral("Arm: ")};
    for (const QString &prefix : prefixes)
        if (reason.startsWith(prefix))
            return reason.mid(prefix.size());
    return reason;
}

QString CommandFeedback::message(Action action, const CommandResult &result)
{
    switch (result.outcome) {
    case CommandOutcome::accepted:
    case CommandOutcome::inProgress:
        return {};
    case CommandOutcome::noLink:
        return nimbrel::tr(QStringLiteral("command.no_link"));
    case CommandOutcome::notSupportedByProtocol:
        return nimbrel::tr(action == Action::modeChange
                               ? QStringLiteral("current_connection_protocol_does_not_support_setting_flight_mode")
                               : QStringLiteral("current_connection_protocol_does_not_support_this_operation"));
    default:
        break;
    }
    // The "reason" placeholder gets the aircraft's text when it sent one; otherwise it gets the
    // outcome in words, for example the translated "denied" text for a denial that came with no
    // reason.
    const QString reason = result.reason.isEmpty() ? outcomeWords(result.outcome) : readableReason(result.reason);
    return nimbrel::fill(nimbrel::tr(refusalKey(action)), {{QStringLiteral("reason"), reason}});
}

void CommandFeedback::report(Action action, const CommandResult &result)
{
    // Accepted and in-progress results give empty text, so they show nothing.
    if (const QString text = message(action, result); !text.isEmpty())
        UiUtil::showErrorSnackBar(text);
}
