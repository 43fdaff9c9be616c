#pragma once

#include "clock.h"
#include "mavlink_command_util.h"
#include "result.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class TelemetryData;

namespace nimbrel::mavlink {
struct ParamRequestRead;
struct ParamValue;
} // namespace nimbrel::mavlink

// The flight controller's parameters over MAVLink: the download of the whole list into the
// record's parameter cache, with its progress, its completion rule and its watchdog; the
// read and the write of one parameter; and the answer to the autopilot's own reads of its
// serial ports. What it sends goes through the function it is given, and it waits on the
// clock it is given, so that it runs without a link and on a test's time.
class ParameterExchange : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(nimbrel::Result<void>)>;

    // The waits of the exchange; production values by default.
    struct Timings
    {
        std::chrono::milliseconds watchdog{60000};  // a whole parameter download
        std::chrono::milliseconds readPause{100};   // after a single parameter request
        std::chrono::milliseconds writePause{500};  // between a write and its re-read
        std::chrono::milliseconds readAnswer{500};  // before answering the autopilot's read
    };

    // A list this many names short of the count the aircraft announces is complete.
    static constexpr int kMissingNamesAllowed = 50;

    ParameterExchange(TelemetryData *record, MavlinkCommandUtil::Outlet send, QObject *parent = nullptr);

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }
    void setClock(nimbrel::Clock *clock);

    // Starts a download: the list is incomplete again, the watchdog restarts and
    // PARAM_REQUEST_LIST goes out. The names held stay and count for the new download.
    // `done` runs once the request is out.
    void requestParameters(Done done);
    // PARAM_REQUEST_READ, then a pause before `done`, so that a series of reads is paced.
    void requestParameter(const QString &name, Done done);
    // PARAM_SET with the type the aircraft announced (REAL32 when unknown), a pause, then
    // PARAM_REQUEST_READ: the aircraft's answer puts the value it holds into the record.
    void setParameter(const QString &name, double value, Done done);
    // The download's watchdog says nothing any more (the adapter is being dropped).
    void stop();

    bool isLoading() const { return m_isLoadingParameters; }

    // Every PARAM_VALUE counts, whether it answers the list, a single read or a write.
    void handleParamValue(const nimbrel::mavlink::ParamValue &message);
    // The autopilot asking for a serial port's baud rate or protocol.
    void handleParamRequestRead(const nimbrel::mavlink::ParamRequestRead &message);

private:
    void _onParameterTimeout();
    static QString _getParameterDescription(const QString &name);

    TelemetryData *const m_record;
    const MavlinkCommandUtil::Outlet m_send;
    Timings m_timings;
    nimbrel::Clock *m_clock = &nimbrel::Clock::system();

    QHash<QString, int> m_paramTypes; // MAV_PARAM_TYPE by name, since the last download started
    bool m_isLoadingParameters = false;
    nimbrel::ClockTimer m_paramTimeoutTimer; // the download's watchdog
};
