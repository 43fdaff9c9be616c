#pragma once

#include "mavlink_messages.h"
#include "mavlink_parser.h"
#include "mavlink_serializer.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QTcpSocket;

// A test's own MAVLink link to the aircraft, on another of its serial ports, built on the
// station's codec: it reads back what the aircraft really holds (parameters by name, the
// mission item by item, its mode and arm state, its status texts) and sets up what a
// case needs, independently of the station. Ids 255/190: the aircraft takes its RC
// override only from its ground station's system id, 255.
class SitlObserver : public QObject
{
    Q_OBJECT

public:
    static constexpr uint8_t kSysid = 255;
    static constexpr uint8_t kCompid = 190;

    struct Received
    {
        nimbrel::mavlink::StoredFrame frame;
        qint64 atMs; // since the observer connected
    };

    explicit SitlObserver(QObject *parent = nullptr);
    ~SitlObserver() override;

    // Connects to 127.0.0.1:`port` and waits for the aircraft's first HEARTBEAT.
    bool connectTo(quint16 port);
    void disconnectFromAircraft();

    // The aircraft's last HEARTBEAT (system 1, component 1).
    std::optional<nimbrel::mavlink::Heartbeat> heartbeat() const { return m_heartbeat; }
    bool armed() const;
    // ArduPlane's mode number (custom_mode): 0 MANUAL, 10 AUTO, 11 RTL, 15 GUIDED...
    uint32_t mode() const;
    // Waits until the aircraft's HEARTBEAT shows `armed` or `mode`.
    bool waitForArmed(bool armed);
    bool waitForMode(uint32_t mode);

    // Asks the aircraft to send `msgid` on this link every `intervalUs`.
    bool requestInterval(uint32_t msgid, int intervalUs);
    // The last record of a kind from the aircraft, waiting for one when none has come.
    template <typename Record>
    std::optional<Record> latest(bool wait = true)
    {
        if (wait && !waitUntil([&] { return !fromAircraft(Record::msgid).empty(); }))
            return std::nullopt;
        const auto frames = fromAircraft(Record::msgid);
        return frames.empty() ? std::nullopt : std::optional(frames.back()->frame.template decode<Record>());
    }
    // Every frame that arrived from `sysid`, of `msgid`, in order.
    std::vector<const Received *> framesOf(uint32_t msgid, uint8_t sysid) const;
    std::vector<const Received *> fromAircraft(uint32_t msgid) const { return framesOf(msgid, 1); }

    // The parameter as the aircraft holds it, read by name.
    std::optional<nimbrel::mavlink::ParamValue> readParameter(const QString &name);
    std::optional<float> parameter(const QString &name);
    // Sets a parameter and gives the aircraft's echo (which holds what it stored).
    std::optional<nimbrel::mavlink::ParamValue> writeParameter(const QString &name, float value);
    // How many parameters the aircraft says it has.
    std::optional<int> parameterCount();

    // The aircraft's mission (item 0 is its home), item by item.
    std::optional<QList<nimbrel::mavlink::MissionItemInt>> downloadMission();
    // Uploads `items` (item 0 stands for home); gives the aircraft's MISSION_ACK type.
    std::optional<uint8_t> uploadMission(QList<nimbrel::mavlink::MissionItemInt> items);

    // COMMAND_LONG to the autopilot; gives its COMMAND_ACK.
    std::optional<nimbrel::mavlink::CommandAck> command(uint16_t command, std::array<float, 7> params = {});
    // RC_CHANNELS_OVERRIDE of channels 1-8 (0: leave the channel alone).
    void overrideRc(const std::array<uint16_t, 8> &channels);

    // The aircraft's status texts so far, in order; waits for one holding `part`.
    QStringList statusTexts() const;
    bool waitForText(const QString &part);
    void clearReceived();

    template <typename Record>
    void send(const Record &record)
    {
        sendFrame(nimbrel::mavlink::serializeV2(record, {m_seq++, kSysid, kCompid}));
    }

private:
    void sendFrame(const nimbrel::mavlink::FrameBytes &frame);
    void receive();
    bool waitUntil(const std::function<bool()> &condition) const;
    // Waits for a frame of `msgid` from the aircraft after the index `from` that `accept` takes.
    const Received *waitForFrame(uint32_t msgid, std::size_t from,
                                 const std::function<bool(const nimbrel::mavlink::StoredFrame &)> &accept = {});

    QTcpSocket *m_socket;
    nimbrel::mavlink::Parser m_parser;
    std::deque<Received> m_received; // a deque: what waits gave out stays where it is
    std::optional<nimbrel::mavlink::Heartbeat> m_heartbeat;
    QElapsedTimer m_clock;
    uint8_t m_seq = 0;
};
