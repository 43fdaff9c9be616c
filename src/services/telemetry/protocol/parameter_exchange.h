#pragma once

#include "clock.h"
#include "mavlink_command_util.h"
#include "parameter_write_result.h"
#include "result.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class TelemetryData;

namespace nimbrel::mavlink {
struct ParamRequestRead;
struct ParamValue;
} // namespace nimbrel::mavlink

// The flight controller's parameters over MAVLink: the download of the whole list into the
// record's parameter cache, indexed as the aircraft numbers it, with the requests for the
// indices that did not come and its watchdog; the read and the write of one parameter,
// each ending in the aircraft's PARAM_VALUE for that name; and the answer to the
// autopilot's own reads of its serial ports. What it sends goes through the function it is
// given, and it waits on the clock it is given, so that it runs without a link and on a
// test's time.
class ParameterExchange : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(nimbrel::Result<void>)>;
    using WriteDone = std::function<void(const ParameterWriteResult &)>;
    // The value the aircraft reported for the name; none when it did not answer.
    using ReadDone = std::function<void(std::optional<double>)>;

    // The waits of the exchange; production values by default.
    struct Timings
    {
        std::chrono::milliseconds watchdog{60000}; // a whole parameter download
        std::chrono::milliseconds quiet{1000};     // no PARAM_VALUE this long: ask for what is missing
        std::chrono::milliseconds answer{1000};    // for the PARAM_VALUE of a read or a write
        std::chrono::milliseconds readAnswer{500}; // before answering the autopilot's read
    };

    // Missing indices asked for at once, and the passes over them before the list is
    // declared incomplete.
    static constexpr int kMissingAskedAtOnce = 8;
    static constexpr int kMissingRounds = 3;

    ParameterExchange(TelemetryData *record, MavlinkCommandUtil::Outlet send, QObject *parent = nullptr);

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }
    void setClock(nimbrel::Clock *clock);

    // Starts a download: PARAM_REQUEST_LIST goes out, the watchdog restarts, and the
    // missing indices are asked for again. Indices held from an earlier download of this
    // aircraft count for the new one. `done` runs once the request is out.
    void requestParameters(Done done);
    // PARAM_REQUEST_READ by name; once more when no answer came in time.
    void readParameter(const QString &name, ReadDone done);
    // PARAM_SET with the type the aircraft announced (REAL32 when unknown), ended by the
    // aircraft's echo (its PARAM_VALUE for the name without an index); without one in time
    // a PARAM_REQUEST_READ, whose answer ends it too, then the whole write once more, then
    // timedOut. A value of the list that was on its way updates the record only.
    void writeParameter(const QString &name, double value, WriteDone done);
    // The link is gone: the watchdog and the requests stop, and every read and write
    // waiting on an answer ends (noLink, or no value).
    void stop();

    bool isLoading() const { return m_isLoading; }

    // Every PARAM_VALUE counts, whether it answers the list, a single read or a write.
    void handleParamValue(const nimbrel::mavlink::ParamValue &message);
    // The autopilot asking for a serial port's baud rate or protocol.
    void handleParamRequestRead(const nimbrel::mavlink::ParamRequestRead &message);

private:
    // A read or a write waiting for its PARAM_VALUE; `attempt` counts the frames sent.
    struct Pending
    {
        quint64 id = 0;
        QString name;
        std::optional<double> value; // the value written; none for a read
        int attempt = 0;
        WriteDone written = {};
        ReadDone read = {};
    };

    void _send(const Pending &pending);
    void _awaitAnswer(const Pending &pending);
    void _onAnswerTimeout(quint64 id, int attempt);
    void _answerPending(const QString &name, double value, int type, bool indexed);
    bool _isAwaited(const QString &name) const;

    void _startLoading();
    bool _list(const QString &name, int index);
    void _takeCount(int count);
    void _updateProgress();
    void _askForMissing();
    void _finishDownload(bool complete);
    void _onWatchdog();

    TelemetryData *const m_record;
    const MavlinkCommandUtil::Outlet m_send;
    Timings m_timings;
    nimbrel::Clock *m_clock = &nimbrel::Clock::system();

    QHash<QString, int> m_paramTypes; // MAV_PARAM_TYPE by name, as the aircraft last announced it
    QList<Pending> m_pending;         // in the order sent: the aircraft answers in that order
    quint64 m_nextId = 1;

    int m_count = 0;               // the param_count the aircraft last announced
    QHash<int, QString> m_names;   // the name held at each index below the count
    QHash<QString, int> m_indexOf; // and back
    bool m_isLoading = false;
    int m_round = 0;         // passes over the missing indices in this download
    QSet<int> m_askedInRound; // indices asked for in the pass that runs
    QSet<int> m_batch;        // indices of the last request not answered yet
    nimbrel::ClockTimer m_watchdog;
    nimbrel::ClockTimer m_quiet;
};
