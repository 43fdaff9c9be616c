#pragma once

#include "calibration_responder.h"
#include "mavlink_messages.h"
#include "mavlink_parser.h"
#include "mavlink_test_frames.h"
#include "state_wait.h"

#include <QGeoCoordinate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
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
// It has ArduPlane's habits: over UDP it sends from an ephemeral port; it answers
// COMMAND_LONG and COMMAND_INT with COMMAND_ACK; an arm without the force value is
// refused with a "PreArm: ..." STATUSTEXT while an arming check fails; an accepted arm
// puts home where the aircraft last said it was and announces it with HOME_POSITION,
// which MAV_CMD_REQUEST_MESSAGE also asks for; its HEARTBEAT (sendHeartbeatEvery) shows
// the armed state and the mode that the commands set; the sensor calibrations are
// answered as ArduPlane answers them (calibration()).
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
    // How the vehicle keeps an accepted upload. AsSent: every field as it came. ArduPlane:
    // what ArduPlane's mission storage keeps; it asks with MISSION_REQUEST, and a download
    // gives its own home (or 0, 0 at 0 m before it has one) as item 0, in frame 0 (above
    // sea level). Of the other items it drops the hold time of a waypoint, the heading
    // flag of both loiters and the precision mode of a landing, and keeps only the sign of
    // a timed loiter's radius (its direction: -1 or 1) and of a landing's yaw.
    enum class Storage { AsSent, ArduPlane };

    using Handler = std::function<bool(const nimbrel::mavlink::StoredFrame &)>;

    explicit FakeVehicle(QObject *parent = nullptr);
    ~FakeVehicle() override;

    // Transports. Each gives the local port, or 0 when it cannot listen or bind.
    // `port` 0: any free one.
    quint16 listenTcp(quint16 port = 0);
    // Replies go to whoever sent the last datagram, or to setUdpPeer's port before that.
    quint16 bindUdp();
    void setUdpPeer(quint16 port);
    // A TCP client is connected or a UDP peer is known.
    bool hasStation() const;
    // Closes the TCP link of the station, as a radio link that is lost.
    void dropStation();
    // Drops the station and stops listening, as an aircraft that has gone: listenTcp with
    // the same port brings it back.
    void closeTcp();

    // The ids of the vehicle's frames (default system 1, component 1: the autopilot) and
    // their wire form (default MAVLink 2 with trailing zeros cut, as ArduPilot sends).
    void setIds(uint8_t sysid, uint8_t compid);
    void setWireForm(const nimbrel::mavlink::test::WireForm &form);

    // The autopilot's state, as its HEARTBEAT shows it and the commands change it.
    bool armed() const { return m_armed; }
    void setArmed(bool armed) { m_armed = armed; }
    uint32_t customMode() const { return m_customMode; }
    void setCustomMode(uint32_t mode) { m_customMode = mode; }
    nimbrel::mavlink::Heartbeat heartbeat() const;
    // Sends heartbeat() every `intervalMs`, each with the state of that moment.
    int sendHeartbeatEvery(int intervalMs);
    // Sends the SYS_STATUS of a healthy battery (12.6 V, 0.5 A, 80 %) every `intervalMs`;
    // with it a station's protocol detection decides at once instead of on its timer.
    int sendSysStatusEvery(int intervalMs);
    // Arms or disarms as MAV_CMD_COMPONENT_ARM_DISARM does; gives the MAV_RESULT.
    uint8_t armOrDisarm(bool arm, bool forced = false);
    // A failing arming check: a non-forced arm is refused with this text (severity
    // CRITICAL, as "PreArm: GPS 1: Bad fix"). Empty: the checks pass.
    void setArmingCheckFailure(const QString &text) { m_armingCheckFailure = text; }
    // Home: none until set here or by an accepted arm (then the last GLOBAL_POSITION_INT
    // sent). sendHome sends HOME_POSITION when there is one.
    void setHome(const QGeoCoordinate &home, double altitudeMsl = 0);
    std::optional<nimbrel::mavlink::HomePosition> home() const { return m_home; }
    void sendHome();
    // How the vehicle answers one command from now on, in place of its own habit: the
    // hostile and broken answers a station must survive.
    struct CommandScript
    {
        std::optional<uint8_t> result; // the MAV_RESULT of the answer; none: no answer at all
        QString text = {};             // a STATUSTEXT (CRITICAL) sent just before the answer
        bool inProgressFirst = false;  // IN_PROGRESS at once, the answer a moment later
        uint16_t answeredCommand = 0;  // non-zero: the answer names this command instead
        uint8_t answeringSystem = 0;   // non-zero: the answer comes from this system
    };
    void scriptCommand(uint16_t command, const CommandScript &script) { m_commandScripts.insert(command, script); }
    // While flying, a disarm without the force value is refused, as ArduPlane refuses it.
    void setFlying(bool flying) { m_flying = flying; }
    // The target of the last MAV_CMD_DO_REPOSITION (degrees x 10^7, m above home), if any.
    std::optional<nimbrel::mavlink::CommandInt> reposition() const { return m_reposition; }
    // The last GLOBAL_POSITION_INT sent, if any: where the aircraft says it is.
    std::optional<nimbrel::mavlink::GlobalPositionInt> position() const { return m_position; }
    // The interval the station asked for a message with MAV_CMD_SET_MESSAGE_INTERVAL, in
    // microseconds (-1 disables it); none when never asked.
    std::optional<float> messageInterval(uint32_t msgid) const;

    // Sends one frame with the vehicle's ids and the next sequence number.
    template <typename Record>
    void send(const Record &record)
    {
        if constexpr (std::is_same_v<Record, nimbrel::mavlink::GlobalPositionInt>)
            m_position = record;
        sendBytes(frameOf(record));
    }
    // STATUSTEXT with a MAV_SEVERITY, the text cut to its 50 bytes.
    void sendText(uint8_t severity, const QString &text);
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
    // order, leaving out the indices in `lost` and sending those in `duplicated` twice; a
    // read by index or name answers a lost one. A PARAM_SET is answered as ArduPilot does,
    // with the value stored and no index (65535).
    void setParameters(const QList<Parameter> &parameters);
    const QList<Parameter> &parameters() const { return m_parameters; }
    void setParameterLoss(const QSet<int> &lost, const QSet<int> &duplicated = {});
    // Parameters counted in param_count but never sent, whatever the station asks.
    void setLeftOut(const QSet<QString> &names) { m_leftOut = names; }
    // Writes of these names are stored but not answered; reads still are.
    void setUnechoedWrites(const QSet<QString> &names) { m_unechoed = names; }
    // Nothing about these names is answered, neither a write (which is dropped) nor a read.
    void setSilentAbout(const QSet<QString> &names) { m_silent = names; }
    // A write of `name` is answered with `value`, which the vehicle then holds, as an
    // autopilot that keeps something else than it was sent.
    void setWriteAnswer(const QString &name, float value) { m_writeAnswers.insert(name, value); }
    // From the `after`-th PARAM_VALUE of a list on, param_count reads `count` and the
    // list stops at that count, as an aircraft whose table changed while it was sent.
    void setCountChange(int after, int count) { m_countChange = {after, count}; }
    // The param_id of `name` carries `junk` after its NUL (when there is room).
    void setNameJunk(const QString &name, const QByteArray &junk) { m_nameJunk.insert(name, junk); }
    // param_count reads `count` whatever the table holds; the entries from `count` on are
    // still sent, at their own indices, beyond it (-1: the table's size).
    void setAnnouncedCount(int count) { m_announcedCount = count; }
    // In a list, each of these indices comes a second time under the other name.
    void setRenamedRepeats(const QMap<int, QString> &names) { m_renamedRepeats = names; }

    // The mission a download gets, and what the station uploaded (MISSION_ITEM positions
    // converted to degrees x 10^7). An upload ends with MISSION_ACK of `ackType`; an
    // accepted one becomes the mission.
    void setMission(const QList<nimbrel::mavlink::MissionItemInt> &items);
    const QList<nimbrel::mavlink::MissionItemInt> &mission() const { return m_mission; }
    const QList<nimbrel::mavlink::MissionItemInt> &uploadedMission() const { return m_uploaded; }
    void setItemRequest(ItemRequest request);
    void setMissionAckType(uint8_t ackType);
    void setStorage(Storage storage);
    // The time the vehicle takes before each item request of an upload, as over a slow radio.
    void setItemRequestDelay(int delayMs) { m_itemRequestDelayMs = delayMs; }
    // The time the vehicle takes to answer each item request of a download.
    void setItemAnswerDelay(int delayMs) { m_itemAnswerDelayMs = delayMs; }
    // A faulty or hostile aircraft's ways with the mission protocol.
    struct MissionMisbehaviour
    {
        // An upload: ACCEPTED once this many items have come, before the rest (-1: never).
        int acceptAfter = -1;
        // An upload: first an ACK ACCEPTED of this MAV_MISSION_TYPE (1 fence, 2 rally),
        // before any item is asked for (-1: none).
        int foreignAckType = -1;
        // A download: item requests from this seq on are never answered (-1: all are).
        int silentFrom = -1;
        // A download: the count announced instead of the mission's (-1: the mission's).
        int announcedCount = -1;
        // A download: each item is preceded by a fence item of the same seq elsewhere.
        bool fenceItems = false;
        // A download: this seq comes as MISSION_ITEM at NaN degrees (-1: none).
        int nonFiniteSeq = -1;
    };
    void setMissionMisbehaviour(const MissionMisbehaviour &misbehaviour) { m_misbehaviour = misbehaviour; }

    // How the calibrations are answered.
    CalibrationResponder &calibration() { return *m_calibration; }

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
    bool waitFor(int count = 1, int timeoutMs = nimbrel::test::kStateWaitMs)
    {
        return waitUntil([&] { return receivedOf<Record>().size() >= count; }, timeoutMs);
    }

signals:
    void frameReceived(uint32_t msgid);
    // A command the vehicle answered, with the result it gave (MAV_RESULT).
    void commandAnswered(uint16_t command, uint8_t result);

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
    void answerCommand(const nimbrel::mavlink::CommandLong &command);
    void answerCommandInt(const nimbrel::mavlink::CommandInt &command);
    void acknowledge(uint16_t command, uint8_t result);
    bool answerScripted(uint16_t command);
    void answerParameterRead(const nimbrel::mavlink::ParamRequestRead &request);
    void answerParameterSet(const nimbrel::mavlink::ParamSet &set);
    void sendList();
    // false when the vehicle never speaks of that parameter.
    bool answers(int index) const;
    void sendParameter(int index, int wireIndex = -2, const QString &asName = {});
    void answerItemRequest(uint16_t seq, bool legacy);
    void sendItem(uint16_t seq, bool legacy);
    void acceptUploadCount(uint16_t count);
    void acceptUploadItem(const nimbrel::mavlink::MissionItemInt &item);
    void continueUpload();
    void requestUploadItem(uint16_t seq);
    nimbrel::mavlink::MissionItemInt homeItem() const;
    static nimbrel::mavlink::MissionItemInt keptByArduPlane(nimbrel::mavlink::MissionItemInt item);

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

    bool m_armed = false;
    bool m_flying = false;
    uint32_t m_customMode = 0; // MANUAL
    QString m_armingCheckFailure;
    std::optional<nimbrel::mavlink::HomePosition> m_home;
    std::optional<nimbrel::mavlink::GlobalPositionInt> m_position;
    std::optional<nimbrel::mavlink::CommandInt> m_reposition;
    QMap<uint32_t, float> m_messageIntervals;
    QMap<uint16_t, CommandScript> m_commandScripts;

    QList<Parameter> m_parameters;
    QSet<int> m_lostParameters;
    QSet<int> m_duplicatedParameters;
    QSet<QString> m_leftOut;
    QSet<QString> m_unechoed;
    QSet<QString> m_silent;
    QMap<QString, float> m_writeAnswers;
    std::optional<std::pair<int, int>> m_countChange;
    QMap<QString, QByteArray> m_nameJunk;
    int m_announcedCount = -1;
    QMap<int, QString> m_renamedRepeats;
    int m_listSent = 0; // PARAM_VALUEs of the list being sent

    QList<nimbrel::mavlink::MissionItemInt> m_mission;
    QList<nimbrel::mavlink::MissionItemInt> m_uploaded;
    int m_uploadCount = -1; // -1: no upload running
    ItemRequest m_itemRequest = ItemRequest::Int;
    uint8_t m_ackType = 0;
    Storage m_storage = Storage::AsSent;
    int m_itemRequestDelayMs = 0;
    int m_itemAnswerDelayMs = 0;
    MissionMisbehaviour m_misbehaviour;

    CalibrationResponder *m_calibration;
    Handler m_handler;
    nimbrel::mavlink::Parser m_parser;
    std::vector<nimbrel::mavlink::StoredFrame> m_received;
    QByteArray m_receivedBytes;
    QMap<int, QTimer *> m_repeats;
    int m_nextRepeat = 1;
};
