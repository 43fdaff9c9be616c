/*
 * Keeps every command under way as a Pending in m_pending, in the order sent, each with its own
 * single-shot timer. _start addresses the command to the current aircraft and writes it.
 * _onTimeout resends a COMMAND_LONG up to the retry count, or else ends the command as timed out.
 * handleCommandAck gives an answer to the oldest entry with the same command and sender that is
 * not waiting for a reason. _answered keeps IN_PROGRESS open and ends on acceptance. For a refusal
 * it takes a recent warning text as the reason, or waits reasonWindow for one to come through
 * handleStatusText. All ends go through _finish, which removes the entry before calling done, so
 * each done runs at most once.
 */
#include "command_exchange.h"

#include "console.h"
#include "mavlink_command_util.h"
#include "mavlink_messages.h"
#include "vehicle_link.h"

#include <algorithm>

namespace mavlink = nimbrel::mavlink;

struct CommandExchange::Pending
{
    // Takes either message type, and copies out the command number that answers are matched on.
    template <typename Message>
    Pending(const Message &sent, Done whenDone, Done whenProgressed)
        : command(sent.command), message(sent), done(std::move(whenDone)), progress(std::move(whenProgressed))
    {
    }

    uint16_t command = 0;
    // Set in _start from the link.
    uint8_t system = 0; // the aircraft it went to; only its answer counts
    std::variant<mavlink::CommandLong, mavlink::CommandInt> message;
    // The number of writes so far. The first write reads 0 and keeps the message's own
    // confirmation.
    int sends = 0;
    bool resent = true; // a silent aircraft gets a COMMAND_LONG again
    bool inProgress = false;
    // A refusal that waits for the aircraft's reason.
    std::optional<CommandOutcome> refused;
    Done done;
    Done progress;
    // The exchange's child, deleted on the next turn: the command may end in its timeout.
    QTimer *timer = nullptr;
};

namespace {

CommandOutcome outcomeOf(uint8_t result)
{
    switch (result) {
    case mavlink::MAV_RESULT_ACCEPTED: return CommandOutcome::accepted;
    case mavlink::MAV_RESULT_TEMPORARILY_REJECTED: return CommandOutcome::temporarilyRejected;
    case mavlink::MAV_RESULT_DENIED: return CommandOutcome::denied;
    case mavlink::MAV_RESULT_IN_PROGRESS: return CommandOutcome::inProgress;
    case mavlink::MAV_RESULT_CANCELLED: return CommandOutcome::cancelled;
    case mavlink::MAV_RESULT_FAILED: return CommandOutcome::failed;
    default: return CommandOutcome::unsupported; // UNSUPPORTED, *_ONLY, a frame or result we do not know
    }
}

} // namespace

CommandExchange::CommandExchange(VehicleLink &link, QObject *parent) : QObject(parent), m_link(link) {}

CommandExchange::~CommandExchange() = default;

void CommandExchange::send(mavlink::MavCmd command, std::array<float, 7> params, Done done, Done progress)
{
    // Target 0 here is replaced in _write by the aircraft's system. Confirmation starts at 0.
    sendLong(mavlink::CommandLong{.target_system = 0, .target_component = 0, .command = command, .confirmation = 0,
                                  .param1 = params[0], .param2 = params[1], .param3 = params[2], .param4 = params[3],
                                  .param5 = params[4], .param6 = params[5], .param7 = params[6]},
             std::move(done), std::move(progress));
}

void CommandExchange::sendLong(mavlink::CommandLong message, Done done, Done progress, Resend resend)
{
    auto pending = std::make_unique<Pending>(message, std::move(done), std::move(progress));
    // Only COMMAND_LONG can opt out of resending; sendInt leaves resent true, but _onTimeout never
    // resends a COMMAND_INT.
    pending->resent = resend == Resend::whileSilent;
    _start(std::move(pending));
}

void CommandExchange::sendInt(mavlink::CommandInt message, Done done, Done progress)
{
    _start(std::make_unique<Pending>(message, std::move(done), std::move(progress)));
}

void CommandExchange::_start(std::unique_ptr<Pending> pending)
{
    // The address is fixed at the start, so only answers from this system end the command, even if
    // the link's aircraft changes later.
    pending->system = m_link.aircraftSystem();
    Pending *raw = pending.get();
    raw->timer = new QTimer(this);
    raw->timer->setSingleShot(true);
    // raw stays valid while its entry is in m_pending. _finish disconnects the timer before the
    // entry is freed.
    connect(raw->timer, &QTimer::timeout, this, [this, raw] { _onTimeout(raw); });
    // The entry is pushed before writing because a failed _write calls _finish, which looks it up
    // here. By then done has run and the entry is gone, so the timer must not start.
    m_pending.push_back(std::move(pending));
    if (_write(*raw))
        raw->timer->start(m_timings.answer);
}

// False when the command ended because nothing could go out.
bool CommandExchange::_write(Pending &pending)
{
    // A message with confirmation 1 goes out as 1, then 2 and 3 on the retries.
    const int repeat = pending.sends++;
    const mavlink::FrameBytes frame = std::visit(
        [&](auto message) {
            // The lambda works on a copy, so the stored message keeps its original confirmation
            // for later repeats.
            message.target_system = pending.system;
            if constexpr (std::is_same_v<decltype(message), mavlink::CommandLong>)
                message.confirmation = uint8_t(message.confirmation + repeat);
            return MavlinkCommandUtil::createMavlinkFrame(message);
        },
        pending.message);
    const auto sent = m_link.send(frame);
    if (sent)
        return true;
    nimbrel::print(QStringLiteral("Command %1 not sent: %2").arg(pending.command).arg(sent.error()));
    // The link error code "no_link" becomes noLink, and any other send error becomes failed.
    _finish(&pending, sent.code() == QLatin1String("no_link") ? CommandOutcome::noLink : CommandOutcome::failed);
    return false;
}

void CommandExchange::_onTimeout(Pending *pending)
{
    if (pending->refused) {
        // A refusal whose window passed without a warning text ends with an empty reason.
        _finish(pending, *pending->refused); // the aircraft gave no reason
        return;
    }
    const bool repeatable = pending->resent && std::holds_alternative<mavlink::CommandLong>(pending->message);
    // With retries 2: after the first send sends is 1, so the command resends; at 2 it resends
    // again; at 3 it ends as timed out, after three sends in all. After IN_PROGRESS there is no
    // resend.
    if (!pending->inProgress && repeatable && pending->sends <= m_timings.retries) {
        if (_write(*pending))
            pending->timer->start(m_timings.answer);
        return;
    }
    _finish(pending, CommandOutcome::timedOut);
}

void CommandExchange::handleCommandAck(const mavlink::CommandAck &ack, uint8_t fromSystem)
{
    // An answer addressed to another ground station is not ours (0: an older sender that
    // fills in no target).
    if (ack.target_system != 0 && ack.target_system != VehicleLink::kStationSystem)
        return;
    const auto found = std::ranges::find_if(m_pending, [&](const auto &pending) {
        // Entries waiting for a reason are skipped, so a second answer to the same command goes to
        // the next entry. find_if returns the oldest match.
        return pending->command == ack.command && pending->system == fromSystem && !pending->refused;
    });
    if (found == m_pending.end())
        return;
    _answered(**found, outcomeOf(ack.result));
}

void CommandExchange::_answered(Pending &pending, CommandOutcome outcome)
{
    // Each IN_PROGRESS restarts the wait, so a long operation stays open for as long as progress
    // keeps coming.
    if (outcome == CommandOutcome::inProgress) {
        pending.inProgress = true;
        pending.timer->start(m_timings.inProgress);
        if (pending.progress)
            pending.progress({pending.command, outcome, QString()});
        return;
    }
    if (outcome == CommandOutcome::accepted) {
        _finish(&pending, outcome);
        return;
    }
    // A warning from within reasonWindow before the answer is taken as its reason.
    if (const auto reason = _recentReason()) {
        _finish(&pending, outcome, *reason);
        return;
    }
    // ArduPilot may say why just after its answer.
    pending.refused = outcome;
    // The same timer now times the reason window. If it fires first, _onTimeout ends the command
    // with the stored refusal.
    pending.timer->start(m_timings.reasonWindow);
}

void CommandExchange::handleStatusText(int severity, const QString &text)
{
    // A lower number means more severe, so only WARNING and worse are kept.
    if (severity > kWarningSeverity)
        return;
    // The text is stored even when it ends a waiting refusal, so it can also serve as the reason
    // for another answer within the window.
    m_lastWarning = text;
    m_lastWarningAge.start();
    // Only the oldest waiting refusal takes this text.
    const auto waiting = std::ranges::find_if(m_pending, [](const auto &pending) { return pending->refused.has_value(); });
    if (waiting != m_pending.end())
        _finish(waiting->get(), *(*waiting)->refused, text);
}

std::optional<QString> CommandExchange::_recentReason() const
{
    // elapsed() is in milliseconds, the same unit as reasonWindow.count().
    if (!m_lastWarningAge.isValid() || m_lastWarningAge.elapsed() > m_timings.reasonWindow.count())
        return std::nullopt;
    return m_lastWarning;
}

void CommandExchange::stop()
{
    // Each _finish removes the front entry, so the loop ends once every done has been called with
    // noLink.
    while (!m_pending.empty())
        _finish(m_pending.front().get(), CommandOutcome::noLink);
}

void CommandExchange::_finish(Pending *pending, CommandOutcome outcome, const QString &reason)
{
    // A pointer that is no longer listed is ignored, so a second end of the same command does
    // nothing.
    const auto found = std::ranges::find_if(m_pending, [pending](const auto &entry) { return entry.get() == pending; });
    if (found == m_pending.end())
        return;
    std::unique_ptr<Pending> ended = std::move(*found);
    m_pending.erase(found);
    ended->timer->stop();
    // The timer is disconnected before deleteLater, so a timeout already queued cannot reach
    // _onTimeout with a freed entry.
    ended->timer->disconnect(this);
    ended->timer->deleteLater();
    // The entry is already out of m_pending, so done may send new commands or call stop.
    if (ended->done)
        ended->done({ended->command, outcome, reason});
}
