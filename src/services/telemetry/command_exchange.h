#pragma once

#include "command_result.h"
#include "mavlink_enums.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class VehicleLink;

namespace nimbrel::mavlink {
struct CommandAck;
struct CommandInt;
struct CommandLong;
} // namespace nimbrel::mavlink

// Sends a command (COMMAND_LONG, or COMMAND_INT where the command takes a position) and
// ends it in what the aircraft answered: the COMMAND_ACK of that command from the system
// it was sent to. A silent aircraft gets the COMMAND_LONG again, with confirmation raised
// by one each time, before the command ends as timed out. IN_PROGRESS is reported and the
// final answer waited for. A refusal carries the aircraft's reason: its last STATUSTEXT of
// severity WARNING or worse from shortly before the answer, or, when none came before,
// the first within as long after it. Several commands may be under way; answers to the
// same command end them in the order they were sent.
class CommandExchange : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const CommandResult &)>;

    // The waits of the exchange; production values by default.
    struct Timings
    {
        std::chrono::milliseconds answer{1500};      // for each send of a command
        int retries = 2;                             // sends after the first (COMMAND_LONG only)
        std::chrono::milliseconds inProgress{10000}; // after each IN_PROGRESS, for the next answer
        std::chrono::milliseconds reasonWindow{1000}; // a text this close to the answer is its reason
    };

    static constexpr int kWarningSeverity = 4; // MAV_SEVERITY_WARNING

    explicit CommandExchange(VehicleLink &link, QObject *parent = nullptr);
    ~CommandExchange() override;

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }

    // COMMAND_LONG with param1..param7 to the aircraft; `done` runs once, with the end
    // (at once when nothing can be sent), `progress` at each IN_PROGRESS.
    void send(nimbrel::mavlink::MavCmd command, std::array<float, 7> params, Done done, Done progress = {});
    // Whether a COMMAND_LONG the aircraft does not answer goes out again. `never` for an
    // answer to the aircraft's own request, which it asks again when it missed it.
    enum class Resend { whileSilent, never };

    // COMMAND_LONG as given, addressed here; a repeat raises its confirmation by one.
    void sendLong(nimbrel::mavlink::CommandLong message, Done done, Done progress = {},
                  Resend resend = Resend::whileSilent);
    // COMMAND_INT as given, addressed here; sent once (it carries no confirmation).
    void sendInt(nimbrel::mavlink::CommandInt message, Done done, Done progress = {});

    // Every COMMAND_ACK of the autopilot, with the system that sent it.
    void handleCommandAck(const nimbrel::mavlink::CommandAck &ack, uint8_t fromSystem);
    // Every STATUSTEXT the adapter handled, repeats too.
    void handleStatusText(int severity, const QString &text);
    // Ends every command under way as without link (the adapter is being dropped).
    void stop();

    bool isBusy() const { return !m_pending.empty(); }

private:
    struct Pending;

    void _start(std::unique_ptr<Pending> pending);
    bool _write(Pending &pending);
    void _onTimeout(Pending *pending);
    void _answered(Pending &pending, CommandOutcome outcome);
    void _finish(Pending *pending, CommandOutcome outcome, const QString &reason = {});
    std::optional<QString> _recentReason() const;

    VehicleLink &m_link;
    Timings m_timings;
    std::vector<std::unique_ptr<Pending>> m_pending; // in the order sent
    QString m_lastWarning;
    QElapsedTimer m_lastWarningAge; // invalid before the first warning
};
