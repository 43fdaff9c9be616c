#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>

// How a command ended, from the aircraft's COMMAND_ACK or from the station's side.
enum class CommandOutcome {
    accepted,
    inProgress, // only ever reported as progress: the final answer follows
    temporarilyRejected,
    denied,
    unsupported,
    failed,
    cancelled,
    timedOut,              // no answer, after the retries
    noLink,                // nothing went out: no aircraft to send to
    notSupportedByProtocol // the link's protocol carries no commands (CRSF)
};

// The end of one command exchange. `reason` is the aircraft's own text, as it sent it (the
// last STATUSTEXT of severity WARNING or worse around the answer); empty when it gave none.
struct CommandResult
{
    uint16_t command = 0;
    CommandOutcome outcome = CommandOutcome::noLink;
    QString reason;

    bool accepted() const { return outcome == CommandOutcome::accepted; }
};

Q_DECLARE_METATYPE(CommandResult)
