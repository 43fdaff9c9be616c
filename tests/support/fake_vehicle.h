#pragma once

#include "mavlink_messages.h"
#include "mavlink_parser.h"
#include "mavlink_test_frames.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QUdpSocket;

// A scriptable aircraft on 127.0.0.1, built on the station's own MAVLink codec: a TCP
// server the station connects to, and/or a UDP socket. It answers the parameter protocol
// (list, read, set) and the mission protocol in both directions, sends what a test asks
// (once or at a rate), and records every frame that arrives, decoded.
//
//     FakeVehicle vehicle;
//     const quint16 port = vehicle.listenTcp();
//     vehicle.setParameters({{"THR_MAX", 75, 2}, {"ARSPD_FBW_MIN", 9}});
//     vehicle.sendEvery(10, mavlink::Heartbeat{.custom_mode = 10, .system_status = 4});
//     ... connect the station to port ...
//     QVERIFY(vehicle.waitFor<mavlink::ParamRequestList>());
class FakeVehicle : public QObject
{
    Q_OBJECT

public:
    struct Parameter
    {
        QString name;
        float value = 0;
        uint8_t type = 9; // MAV_PARAM_TYPE; 9 is REAL32
    };

    // How the vehicle asks for the items of an upload.
    enum class ItemRequest { Int, Legacy }; // MISSION_REQUEST_INT (51) or MISSION_REQUEST (40)

    using Handler = std::function<bool(const nimbrel::mavlink::StoredFrame &)>;

    explicit FakeVehicle(QObject *parent = nullptr);
    ~FakeVehicle() override;

    // Transports. Each gives the local port, or 0 when it cannot listen or bind.
    quint16 listenTcp();
    // Replies go to whoever sent the last datagram, or to setUdpPeer's port before that.
    quint16 bindUdp();
    void setUdpPeer(quint16 port);
    // A TCP client is connected or a UDP peer is known.
    bool hasStation() const;

    // The ids of the vehicle's frames (default system 1, component 1: the autopilot) and
    // their wire form (default MAVLink 2 with trailing zeros cut, as ArduPilot sends).
    void setIds(uint8_t sysid, uint8_t compid);
    void setWireForm(const nimbrel::mavlink::test::WireForm &form);

    // Sends one frame with the vehicle's ids and the next sequence number.
    template <typename Record>
    void send(const Record &record)
    {
        sendBytes(frameOf(record));
    }
    // Bytes as they are: boot text, garbage, hand-made frames.
    void sendBytes(const QByteArray &bytes);
    // Sends `record` every `intervalMs` until stopSending(id) with the id it gives.
    template <typename Record>
    int sendEvery(int intervalMs, const Record &record)
    {
        return repeat(intervalMs, [this, record] { send(record); });
    }
    void stopSending(int id);

    // The parameter table. PARAM_REQUEST_LIST is answered with a PARAM_VALUE per entry, in
    // order, leaving out the indices in `lost` and sending those in `duplicated` twice.
    void setParameters(const QList<Parameter> &parameters);
    const QList<Parameter> &parameters() const { return m_parameters; }
    void setParameterLoss(const QSet<int> &lost, const QSet<int> &duplicated = {});

    // The mission a download gets, and what the station uploaded (MISSION_ITEM positions
    // converted to degrees x 10^7). An upload ends with MISSION_ACK of `ackType`.
    void setMission(const QList<nimbrel::mavlink::MissionItemInt> &items);
    const QList<nimbrel::mavlink::MissionItemInt> &uploadedMission() const { return m_uploaded; }
    void setItemRequest(ItemRequest request);
    void setMissionAckType(uint8_t ackType);

    // Runs first for every frame that arrives; when it gives true the built-in answer is
    // skipped.
    void setHandler(Handler handler);

    // Every frame that arrived, in order, the bytes as they came, and what the parser dropped.
    const std::vector<nimbrel::mavlink::StoredFrame> &received() const { return m_received; }
    const QByteArray &receivedBytes() const { return m_receivedBytes; }
    template <typename Record>
    QList<Record> receivedOf() const
    {
        QList<Record> records;
        for (const auto &frame : m_received)
            if (frame.msgid() == Record::msgid)
                records << frame.decode<Record>();
        return records;
    }
    const nimbrel::mavlink::ParserStats &parserStats() const { return m_parser.stats(); }
    void clearReceived();

    // Waits on the event loop until `count` frames of Record have arrived in all.
    template <typename Record>
    bool waitFor(int count = 1, int timeoutMs = 5000)
    {
        return waitUntil([&] { return receivedOf<Record>().size() >= count; }, timeoutMs);
    }

signals:
    void frameReceived(uint32_t msgid);

private:
    template <typename Record>
    QByteArray frameOf(const Record &record)
    {
        const auto bytes = nimbrel::mavlink::test::buildFrame(record, {m_seq++, m_sysid, m_compid}, m_form);
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }
    int repeat(int intervalMs, std::function<void()> action);
    bool waitUntil(const std::function<bool()> &condition, int timeoutMs);
    void receive(const QByteArray &bytes);
    void answer(const nimbrel::mavlink::StoredFrame &frame);
    void answerParameterRead(const nimbrel::mavlink::ParamRequestRead &request);
    void answerParameterSet(const nimbrel::mavlink::ParamSet &set);
    void sendParameter(int index);
    void answerItemRequest(uint16_t seq, bool legacy);
    void acceptUploadCount(uint16_t count);
    void acceptUploadItem(const nimbrel::mavlink::MissionItemInt &item);
    void continueUpload();

    QTcpServer *m_server = nullptr;
    QTcpSocket *m_client = nullptr;
    QUdpSocket *m_udp = nullptr;
    quint16 m_udpPeer = 0;
    uint8_t m_sysid = 1;
    uint8_t m_compid = 1;
    uint8_t m_seq = 0;
    nimbrel::mavlink::test::WireForm m_form{.trimmed = true};
    uint8_t m_stationSysid = 255;
    uint8_t m_stationCompid = 0;

    QList<Parameter> m_parameters;
    QSet<int> m_lostParameters;
    QSet<int> m_duplicatedParameters;

    QList<nimbrel::mavlink::MissionItemInt> m_mission;
    QList<nimbrel::mavlink::MissionItemInt> m_uploaded;
    int m_uploadCount = -1; // -1: no upload running
    ItemRequest m_itemRequest = ItemRequest::Int;
    uint8_t m_ackType = 0;

    Handler m_handler;
    nimbrel::mavlink::Parser m_parser;
    std::vector<nimbrel::mavlink::StoredFrame> m_received;
    QByteArray m_receivedBytes;
    QMap<int, QTimer *> m_repeats;
    int m_nextRepeat = 1;
};
