/*
 * Simulates a fixed-wing autopilot over MAVLink for tests, listening on TCP, UDP or both. receive
 * feeds each chunk to the parser and records every frame. An optional test handler may claim a
 * frame; otherwise answer routes it to the command, parameter and mission methods. Every reply
 * leaves through send, which writes to the connected TCP client and to the last known UDP peer.
 * Test-set state (lost or duplicated parameters, scripted command results, delayed, silent or
 * early-ending mission transfers) is read at the moment each reply is made.
 */
#include "fake_vehicle.h"

#include "mavlink_enums.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace nimbrel::mavlink;

namespace {

// MAV_CMD
constexpr uint16_t kDoReposition = 192;
constexpr uint16_t kDoSetMode = 176;
constexpr uint16_t kComponentArmDisarm = 400;
constexpr uint16_t kSetMessageInterval = 511;
constexpr uint16_t kRequestMessage = 512;
// MAV_RESULT
constexpr uint8_t kAccepted = 0;
constexpr uint8_t kUnsupported = 3;
constexpr uint8_t kFailed = 4;
constexpr uint8_t kInProgress = 5;
constexpr uint8_t kMissionAccepted = 0; // MAV_MISSION_ACCEPTED
// HEARTBEAT
constexpr uint8_t kFixedWing = 1;          // MAV_TYPE_FIXED_WING
constexpr uint8_t kArduPilot = 3;          // MAV_AUTOPILOT_ARDUPILOTMEGA
constexpr uint8_t kCustomModeEnabled = 1;  // MAV_MODE_FLAG_CUSTOM_MODE_ENABLED
constexpr uint8_t kSafetyArmed = 128;      // MAV_MODE_FLAG_SAFETY_ARMED
constexpr uint8_t kStandby = 3;            // MAV_STATE_STANDBY
constexpr uint8_t kActive = 4;             // MAV_STATE_ACTIVE
constexpr uint8_t kMavlinkVersion = 3;
// The value of param2 with which ArduPilot arms or disarms without its checks.
constexpr float kForceArmDisarm = 21196;
constexpr uint32_t kGuidedMode = 15;       // ArduPlane GUIDED

// Views the array's bytes without copying; the span is valid only while `bytes` lives unchanged,
// which holds for the parser call in receive.
std::span<const uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// What an autopilot keeps of a value written to a parameter of MAV_PARAM_TYPE `type`: an
// integer type stores the value truncated toward zero after a rounding of 0.01 away from
// zero (2.999 becomes 3, 2.5 becomes 2), clamped to the type; a real keeps it as it is.
float storedValue(float value, uint8_t type)
{
    // More cases: -2.995 becomes trunc(-3.005) = -3, and 300 written as INT8 is clamped to 127.
    // Codes not listed below pass through unchanged, like a real.
    const auto clamped = [value](double lowest, double highest) {
        const double rounded = std::trunc(double(value) + (value < 0 ? -0.01 : 0.01));
        return float(std::clamp(rounded, lowest, highest));
    };
    switch (type) {
    case 1: return clamped(0, 255);                  // UINT8
    case 2: return clamped(-128, 127);               // INT8
    case 3: return clamped(0, 65535);                // UINT16
    case 4: return clamped(-32768, 32767);           // INT16
    case 5: return clamped(0, 4294967295.0);         // UINT32
    case 6: return clamped(-2147483648.0, 2147483647.0); // INT32
    default: return value;
    }
}

// Reads the fixed 16-byte id through textOf as Latin-1, one character per byte.
QString nameOf(const std::array<char, 16> &paramId)
{
    const std::string_view text = textOf(paramId);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

// CalibrationResponder takes this vehicle as its QObject parent, so it is destroyed with the
// vehicle.
FakeVehicle::FakeVehicle(QObject *parent) : QObject(parent), m_calibration(new CalibrationResponder(*this)) {}

FakeVehicle::~FakeVehicle() = default;

// The server is created once and reused. If it is already listening, `port` is ignored and the
// bound port is returned. Port 0 lets the system pick a free port, which serverPort reports. A
// failed listen gives 0.
quint16 FakeVehicle::listenTcp(quint16 port)
{
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_server->nextPendingConnection()) {
                if (m_client)
                    m_client->deleteLater(); // the newest station wins, as on a serial port
                m_client = client;
                connect(client, &QTcpSocket::readyRead, this, [this, client] { receive(client->readAll()); });
                // m_client is cleared only if it is still this socket, so the late disconnect of a
                // replaced client cannot drop the newer one.
                connect(client, &QTcpSocket::disconnected, this, [this, client] {
                    if (m_client == client)
                        m_client = nullptr;
                    client->deleteLater();
                });
            }
        });
    }
    if (!m_server->isListening() && !m_server->listen(QHostAddress::LocalHost, port))
        return 0;
    return m_server->serverPort();
}

quint16 FakeVehicle::bindUdp()
{
    // Binds once to a free local port. The sender port of each datagram becomes the peer that
    // replies go to, so the latest sender wins.
    if (!m_udp) {
        m_udp = new QUdpSocket(this);
        if (!m_udp->bind(QHostAddress::LocalHost))
            return 0;
        connect(m_udp, &QUdpSocket::readyRead, this, [this] {
            while (m_udp->hasPendingDatagrams()) {
                const QNetworkDatagram datagram = m_udp->receiveDatagram();
                m_udpPeer = quint16(datagram.senderPort());
                receive(datagram.data());
            }
        });
    }
    return m_udp->localPort();
}

void FakeVehicle::setUdpPeer(quint16 port)
{
    m_udpPeer = port;
}

bool FakeVehicle::hasStation() const
{
    // UDP has no connection state; a station counts as present once a peer port is known, from a
    // datagram or from setUdpPeer.
    return (m_client && m_client->state() == QAbstractSocket::ConnectedState) || (m_udp && m_udpPeer);
}

void FakeVehicle::dropStation()
{
    // Only the TCP client is cut. The server keeps listening, so a station may reconnect; a UDP
    // peer stays known.
    if (m_client)
        m_client->abort();
}

void FakeVehicle::closeTcp()
{
    dropStation();
    if (m_server)
        m_server->close();
}

void FakeVehicle::setIds(uint8_t sysid, uint8_t compid)
{
    m_sysid = sysid;
    m_compid = compid;
}

void FakeVehicle::setWireForm(const test::WireForm &form)
{
    m_form = form;
}

Heartbeat FakeVehicle::heartbeat() const
{
    // base_mode always has the custom-mode flag and adds the armed flag. system_status follows the
    // same armed state, active or standby.
    return {.type = kFixedWing, .autopilot = kArduPilot,
            .base_mode = uint8_t(kCustomModeEnabled | (m_armed ? kSafetyArmed : 0)), .custom_mode = m_customMode,
            .system_status = m_armed ? kActive : kStandby, .mavlink_version = kMavlinkVersion};
}

int FakeVehicle::sendHeartbeatEvery(int intervalMs)
{
    return repeat(intervalMs, [this] { send(heartbeat()); });
}

int FakeVehicle::sendSysStatusEvery(int intervalMs)
{
    return sendEvery(intervalMs, SysStatus{.voltage_battery = 12600, .current_battery = 500, .battery_remaining = 80});
}

void FakeVehicle::sendText(uint8_t severity, const QString &text)
{
    Statustext message{.severity = severity};
    // The text is converted to Latin-1 bytes before it fills the fixed-size text field.
    setText(message.text, text.toLatin1().toStdString());
    send(message);
}

void FakeVehicle::setHome(const QGeoCoordinate &home, double altitudeMsl)
{
    // Degrees become rounded 1e-7 degrees and metres become millimetres: latitude 47.1234567 gives
    // 471234567, and 512.3 m gives 512300. The quaternion is the identity.
    m_home = HomePosition{.latitude = int32_t(std::lround(home.latitude() * 1e7)),
                          .longitude = int32_t(std::lround(home.longitude() * 1e7)),
                          .altitude = int32_t(std::lround(altitudeMsl * 1000)), .q = {1, 0, 0, 0}};
}

void FakeVehicle::sendHome()
{
    if (m_home)
        send(*m_home);
}

// The interval last set by SET_MESSAGE_INTERVAL for that message, or nullopt if none was asked
// for.
std::optional<float> FakeVehicle::messageInterval(uint32_t msgid) const
{
    const auto found = m_messageIntervals.constFind(msgid);
    return found != m_messageIntervals.constEnd() ? std::optional(*found) : std::nullopt;
}

void FakeVehicle::sendBytes(const QByteArray &bytes)
{
    // Each reply goes to every transport that has a station, so a TCP client and a UDP peer both
    // receive the same bytes.
    if (m_client && m_client->state() == QAbstractSocket::ConnectedState)
        m_client->write(bytes);
    if (m_udp && m_udpPeer)
        m_udp->writeDatagram(bytes, QHostAddress::LocalHost, m_udpPeer);
}

// Each repeating sender gets its own timer, owned by this object, and an id counted up from
// m_nextRepeat for stopSending.
int FakeVehicle::repeat(int intervalMs, std::function<void()> action)
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, std::move(action));
    timer->start(intervalMs);
    m_repeats.insert(m_nextRepeat, timer);
    return m_nextRepeat++;
}

void FakeVehicle::stopSending(int id)
{
    // take gives null for an unknown id, and deleting null does nothing, so stopping twice is
    // harmless.
    delete m_repeats.take(id);
}

void FakeVehicle::setParameters(const QList<Parameter> &parameters)
{
    m_parameters = parameters;
}

void FakeVehicle::setParameterLoss(const QSet<int> &lost, const QSet<int> &duplicated)
{
    m_lostParameters = lost;
    m_duplicatedParameters = duplicated;
}

void FakeVehicle::setMission(const QList<MissionItemInt> &items)
{
    m_mission = items;
}

void FakeVehicle::setItemRequest(ItemRequest request)
{
    m_itemRequest = request;
}

void FakeVehicle::setMissionAckType(uint8_t ackType)
{
    m_ackType = ackType;
}

void FakeVehicle::setStorage(Storage storage)
{
    m_storage = storage;
    // ArduPlane storage also switches uploads to legacy MISSION_REQUEST; a later setItemRequest
    // can still change that.
    if (storage == Storage::ArduPlane)
        m_itemRequest = ItemRequest::Legacy;
}

void FakeVehicle::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void FakeVehicle::clearReceived()
{
    m_received.clear();
    m_receivedBytes.clear();
}

bool FakeVehicle::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // Spins the event loop while waiting, so sockets and timers keep running until `condition`
    // holds or the timeout passes.
    return QTest::qWaitFor(condition, timeoutMs);
}

// Frames are answered after the whole chunk is parsed, so that an answer never runs
// inside the parser's callback.
void FakeVehicle::receive(const QByteArray &bytes)
{
    m_receivedBytes += bytes;
    // Only frames added by this chunk are answered; earlier ones stay in m_received for the test
    // to inspect.
    const std::size_t first = m_received.size();
    m_parser.feed(bytesOf(bytes), [this](const Frame &frame) { m_received.emplace_back(frame); });
    for (std::size_t i = first; i < m_received.size(); ++i) {
        // Copied rather than referenced, so it stays valid if a handler or slot changes m_received
        // during the answer.
        const StoredFrame frame = m_received[i];
        // The latest sender's ids become the target of every later reply.
        m_stationSysid = frame.header().sysid;
        m_stationCompid = frame.header().compid;
        // A handler returning true takes the frame over and the built-in answer is skipped.
        // frameReceived is emitted either way, after any answer.
        if (!m_handler || !m_handler(frame))
            answer(frame);
        emit frameReceived(frame.msgid());
    }
}

void FakeVehicle::answer(const StoredFrame &frame)
{
    switch (frame.msgid()) {
    case ParamRequestList::msgid:
        sendList();
        break;
    case CommandLong::msgid:
        answerCommand(frame.decode<CommandLong>());
        break;
    case CommandInt::msgid:
        answerCommandInt(frame.decode<CommandInt>());
        break;
    case ParamRequestRead::msgid:
        answerParameterRead(frame.decode<ParamRequestRead>());
        break;
    case ParamSet::msgid:
        answerParameterSet(frame.decode<ParamSet>());
        break;
    case MissionRequestList::msgid:
        // announcedCount, when set, announces more or fewer items than the mission holds.
        send(MissionCount{.target_system = m_stationSysid, .target_component = m_stationCompid,
                          .count = uint16_t(m_misbehaviour.announcedCount >= 0 ? m_misbehaviour.announcedCount
                                                                               : m_mission.size())});
        break;
    case MissionRequestInt::msgid:
        answerItemRequest(frame.decode<MissionRequestInt>().seq, false);
        break;
    case MissionRequest::msgid:
        answerItemRequest(frame.decode<MissionRequest>().seq, true);
        break;
    case MissionCount::msgid:
        acceptUploadCount(frame.decode<MissionCount>().count);
        break;
    case MissionItemInt::msgid:
        acceptUploadItem(frame.decode<MissionItemInt>());
        break;
    case MissionItem::msgid: {
        const MissionItem item = frame.decode<MissionItem>();
        // A float item is converted to the int form so a single upload path serves both. Degrees
        // are scaled by 1e7 and rounded, so 47.5 becomes 475000000.
        acceptUploadItem({.target_system = item.target_system, .target_component = item.target_component,
                          .seq = item.seq, .frame = item.frame, .command = item.command, .current = item.current,
                          .autocontinue = item.autocontinue, .param1 = item.param1, .param2 = item.param2,
                          .param3 = item.param3, .param4 = item.param4, .x = int32_t(std::lround(item.x * 1e7)),
                          .y = int32_t(std::lround(item.y * 1e7)), .z = item.z, .mission_type = item.mission_type});
        break;
    }
    }
}

void FakeVehicle::answerCommand(const CommandLong &command)
{
    // Order of precedence: a scripted answer, then the calibration commands, then the built-in
    // ones. Each path sends its own ACK.
    if (answerScripted(command.command))
        return;
    if (const int answered = m_calibration->answer(command); answered >= 0) {
        acknowledge(command.command, uint8_t(answered));
        return;
    }
    uint8_t result = kAccepted;
    switch (command.command) {
    case kComponentArmDisarm:
        // Only param1 exactly 1 arms and any other value disarms; only the exact kForceArmDisarm
        // value skips the checks.
        result = armOrDisarm(command.param1 == 1, command.param2 == kForceArmDisarm);
        break;
    case kDoSetMode:
        // Any param2 value is taken as the custom mode and shows in later heartbeats.
        m_customMode = uint32_t(command.param2);
        break;
    case kSetMessageInterval:
        m_messageIntervals.insert(uint32_t(command.param1), command.param2);
        break;
    case kRequestMessage:
        // Only HOME_POSITION can be requested, and only once a home is known; every other request
        // fails.
        if (uint32_t(command.param1) == HomePosition::msgid && m_home)
            sendHome();
        else
            result = kFailed;
        break;
    default:
        result = kUnsupported;
        break;
    }
    acknowledge(command.command, result);
}

// A reposition flies the aircraft there in GUIDED, as ArduPlane does with the change-mode flag.
void FakeVehicle::answerCommandInt(const CommandInt &command)
{
    if (answerScripted(command.command))
        return;
    if (command.command != kDoReposition) {
        acknowledge(command.command, kUnsupported);
        return;
    }
    // The command is kept whole for the test to inspect, and the switch to GUIDED shows in the
    // next heartbeat.
    m_customMode = kGuidedMode;
    m_reposition = command;
    acknowledge(command.command, kAccepted);
}

// Arming runs the checks unless forced; an accepted arm sets home where the aircraft is.
uint8_t FakeVehicle::armOrDisarm(bool arm, bool forced)
{
    if (!arm) {
        // Disarming in flight needs force. Disarming while already disarmed still succeeds, just
        // without the text.
        if (m_flying && !forced)
            return kFailed;
        if (m_armed)
            sendText(MAV_SEVERITY_INFO, QStringLiteral("Throttle disarmed"));
        m_armed = false;
        return kAccepted;
    }
    // A non-empty arming-check text refuses an unforced arm and is sent as the reason.
    if (!forced && !m_armingCheckFailure.isEmpty()) {
        sendText(MAV_SEVERITY_CRITICAL, m_armingCheckFailure);
        return kFailed;
    }
    // Arming again is accepted without moving home or repeating the text.
    if (m_armed)
        return kAccepted;
    m_armed = true;
    // Without a known position, home stays as it was. With one, home takes its lat, lon and alt,
    // copied unchanged.
    if (m_position) {
        m_home = HomePosition{.latitude = m_position->lat, .longitude = m_position->lon,
                              .altitude = m_position->alt, .q = {1, 0, 0, 0}};
    }
    sendText(MAV_SEVERITY_INFO, QStringLiteral("Throttle armed"));
    sendHome();
    return kAccepted;
}

void FakeVehicle::acknowledge(uint16_t command, uint8_t result)
{
    // The ACK goes to the last station seen, and commandAnswered lets a test wait for the result.
    send(CommandAck{.command = command, .result = result, .target_system = m_stationSysid,
                    .target_component = m_stationCompid});
    emit commandAnswered(command, result);
}

bool FakeVehicle::answerScripted(uint16_t command)
{
    const auto found = m_commandScripts.constFind(command);
    if (found == m_commandScripts.cend())
        return false;
    const CommandScript script = *found;
    // A script without a result swallows the command: no ACK is sent at all.
    if (!script.result)
        return true;
    const auto answer = [this, command, script] {
        if (!script.text.isEmpty())
            sendText(MAV_SEVERITY_CRITICAL, script.text);
        // m_sysid is replaced by answeringSystem only around this one ACK and restored right after
        // it.
        const uint8_t ownSystem = m_sysid;
        if (script.answeringSystem)
            m_sysid = script.answeringSystem;
        // answeredCommand lets the ACK name a different command than the one received.
        acknowledge(script.answeredCommand ? script.answeredCommand : command, *script.result);
        m_sysid = ownSystem;
    };
    if (!script.inProgressFirst) {
        answer();
        return true;
    }
    // With inProgressFirst, an IN_PROGRESS ACK goes out at once and the final answer 50 ms later
    // from the event loop. The lambda holds its own copy of the script.
    acknowledge(command, kInProgress);
    QTimer::singleShot(50, this, answer);
    return true;
}

void FakeVehicle::sendList()
{
    // m_listSent counts the PARAM_VALUEs sent in this pass, duplicates and renamed repeats
    // included; sendParameter reads it to pick the announced count.
    m_listSent = 0;
    for (int i = 0; i < m_parameters.size(); ++i) {
        // countChange {10, 50} sends the first 10 messages with the real count and later ones with
        // 50. Once those 10 have gone, the pass stops at the first index of 50 or more.
        if (m_countChange && m_listSent >= m_countChange->first && i >= m_countChange->second)
            break;
        // Lost entries are skipped only in the list; a read by index or by name still answers
        // them.
        if (m_lostParameters.contains(i) || !answers(i))
            continue;
        // A duplicated entry goes out twice in a row with the same index.
        for (int copy = m_duplicatedParameters.contains(i) ? 2 : 1; copy > 0; --copy) {
            sendParameter(i);
            ++m_listSent;
        }
        if (m_renamedRepeats.contains(i)) {
            // A renamed repeat sends the same entry again under another name, with the entry's own
            // index (-2).
            sendParameter(i, -2, m_renamedRepeats.value(i));
            ++m_listSent;
        }
    }
}

bool FakeVehicle::answers(int index) const
{
    const QString &name = m_parameters[index].name;
    // Both left-out and silent names stay unanswered in the list and on reads, and
    // answerParameterSet ignores writes to them.
    return !m_leftOut.contains(name) && !m_silent.contains(name);
}

void FakeVehicle::answerParameterRead(const ParamRequestRead &request)
{
    // A non-negative index wins over the name. An index past the end, or an unanswered entry, gets
    // no reply at all.
    if (request.param_index >= 0) {
        if (request.param_index < m_parameters.size() && answers(request.param_index))
            sendParameter(request.param_index);
        return;
    }
    const QString name = nameOf(request.param_id);
    // Every entry with the name answers, so a name listed twice yields two replies.
    for (int i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name && answers(i))
            sendParameter(i);
}

// The vehicle keeps its own type for a parameter, and stores the value as that type holds
// it, as ArduPilot does; unknown names and values that are not finite are ignored.
void FakeVehicle::answerParameterSet(const ParamSet &set)
{
    const QString name = nameOf(set.param_id);
    if (!std::isfinite(set.param_value) || m_silent.contains(name) || m_leftOut.contains(name))
        return;
    for (int i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name != name)
            continue;
        // A scripted write answer overrides what the type would store. Otherwise 2.999 written to
        // an INT8 entry is kept as 3. Every entry with the name is updated.
        m_parameters[i].value = m_writeAnswers.value(name, storedValue(set.param_value, m_parameters[i].type));
        // The echo carries index 0xFFFF, not the entry's position. Unechoed names change value
        // without any reply.
        if (!m_unechoed.contains(name))
            sendParameter(i, 0xFFFF);
    }
}

// `wireIndex` -2: the entry's own index. `asName` empty: the entry's own name.
void FakeVehicle::sendParameter(int index, int wireIndex, const QString &asName)
{
    const Parameter &parameter = m_parameters[index];
    const QString name = asName.isEmpty() ? parameter.name : asName;
    // The changed count applies once the list pass has sent countChange.first messages. Otherwise
    // an announced override, when set, replaces the real size.
    const bool changed = m_countChange && m_listSent >= m_countChange->first;
    const qsizetype count = changed ? m_countChange->second : m_announcedCount >= 0 ? m_announcedCount : m_parameters.size();
    ParamValue value{.param_value = parameter.value, .param_type = parameter.type, .param_count = uint16_t(count),
                     .param_index = uint16_t(wireIndex == -2 ? index : wireIndex)};
    setText(value.param_id, name.toLatin1().toStdString());
    const QByteArray junk = m_nameJunk.value(name);
    // Bytes from m_nameJunk fill the id after the name's terminating zero, up to its 16-byte end;
    // a name of 15 or more characters leaves no room.
    if (const qsizetype room = qsizetype(value.param_id.size()) - name.size() - 1; room > 0)
        std::copy_n(junk.constData(), std::min(room, junk.size()), value.param_id.begin() + name.size() + 1);
    send(value);
}

void FakeVehicle::answerItemRequest(uint16_t seq, bool legacy)
{
    // Requests past the end, or from silentFrom on, get no answer at all, so the station has to
    // time out.
    if (seq >= m_mission.size() || (m_misbehaviour.silentFrom >= 0 && seq >= m_misbehaviour.silentFrom))
        return;
    if (m_itemAnswerDelayMs > 0) {
        QTimer::singleShot(m_itemAnswerDelayMs, this, [this, seq, legacy] { sendItem(seq, legacy); });
        return;
    }
    sendItem(seq, legacy);
}

void FakeVehicle::sendItem(uint16_t seq, bool legacy)
{
    // Checked again because the mission may have shrunk while a delayed answer waited.
    if (seq >= m_mission.size())
        return;
    // With ArduPlane storage, item 0 is always built from the current home, not from the stored
    // item.
    MissionItemInt item = seq == 0 && m_storage == Storage::ArduPlane ? homeItem() : m_mission[seq];
    item.seq = seq;
    item.target_system = m_stationSysid;
    item.target_component = m_stationCompid;
    // fenceItems sends an extra fence-type copy ahead of the real item, with x raised by 10000000.
    if (m_misbehaviour.fenceItems) {
        MissionItemInt fence = item;
        fence.command = MAV_CMD_NAV_FENCE_POLYGON_VERTEX_INCLUSION;
        fence.x += 10000000;
        fence.mission_type = MAV_MISSION_TYPE_FENCE;
        send(fence);
    }
    // The item at nonFiniteSeq always goes out in the float form with NaN x and y, whichever form
    // was requested.
    if (seq == m_misbehaviour.nonFiniteSeq) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        send(MissionItem{.target_system = item.target_system, .target_component = item.target_component,
                         .seq = item.seq, .frame = item.frame, .command = item.command,
                         .autocontinue = item.autocontinue, .x = nan, .y = nan, .z = item.z});
        return;
    }
    if (!legacy) {
        send(item);
        return;
    }
    // Legacy requests get the float form, with coordinates turned back into degrees: 475000000
    // becomes 47.5.
    send(MissionItem{.target_system = item.target_system, .target_component = item.target_component, .seq = item.seq,
                     .frame = item.frame, .command = item.command, .current = item.current,
                     .autocontinue = item.autocontinue, .param1 = item.param1, .param2 = item.param2,
                     .param3 = item.param3, .param4 = item.param4, .x = float(item.x / 1e7), .y = float(item.y / 1e7),
                     .z = item.z, .mission_type = item.mission_type});
}

void FakeVehicle::acceptUploadCount(uint16_t count)
{
    // A new count always restarts the upload and discards any items already taken.
    m_uploaded.clear();
    m_uploadCount = count;
    // An accepted ACK carrying foreignAckType as its mission type goes out before the first item
    // request.
    if (m_misbehaviour.foreignAckType >= 0)
        send(MissionAck{.target_system = m_stationSysid, .target_component = m_stationCompid,
                        .type = kMissionAccepted, .mission_type = uint8_t(m_misbehaviour.foreignAckType)});
    continueUpload();
}

// Only the item the upload waits for is taken; repeats and strays are ignored.
void FakeVehicle::acceptUploadItem(const MissionItemInt &item)
{
    // A negative m_uploadCount means no upload is running.
    if (m_uploadCount < 0 || item.seq != m_uploaded.size())
        return;
    m_uploaded << item;
    continueUpload();
}

// Asks for the next item, or acknowledges the upload once all have come.
void FakeVehicle::continueUpload()
{
    const auto seq = uint16_t(m_uploaded.size());
    // acceptAfter ends the upload early with an accepted ACK once that many items have come, and
    // keeps none of them.
    const bool early = m_misbehaviour.acceptAfter >= 0 && seq >= m_misbehaviour.acceptAfter;
    if (seq < m_uploadCount && !early) {
        if (m_itemRequestDelayMs > 0)
            QTimer::singleShot(m_itemRequestDelayMs, this, [this, seq] { requestUploadItem(seq); });
        else
            requestUploadItem(seq);
        return;
    }
    // -1 marks the upload as over, so later strays are ignored.
    m_uploadCount = -1;
    if (early) {
        send(MissionAck{.target_system = m_stationSysid, .target_component = m_stationCompid,
                        .type = kMissionAccepted});
        return;
    }
    // Only an accepted ACK type replaces the mission. Any other type is still sent but leaves the
    // old mission in place.
    if (m_ackType == kMissionAccepted) {
        m_mission = m_uploaded;
        if (m_storage == Storage::ArduPlane)
            std::ranges::transform(m_mission, m_mission.begin(), &FakeVehicle::keptByArduPlane);
    }
    send(MissionAck{.target_system = m_stationSysid, .target_component = m_stationCompid, .type = m_ackType});
}

void FakeVehicle::requestUploadItem(uint16_t seq)
{
    if (m_itemRequest == ItemRequest::Int)
        send(MissionRequestInt{.target_system = m_stationSysid, .target_component = m_stationCompid, .seq = seq});
    else
        send(MissionRequest{.target_system = m_stationSysid, .target_component = m_stationCompid, .seq = seq});
}

MissionItemInt FakeVehicle::homeItem() const
{
    // With no home set, the coordinates stay zero.
    MissionItemInt item{.frame = MAV_FRAME_GLOBAL, .command = MAV_CMD_NAV_WAYPOINT, .autocontinue = 1};
    if (m_home) {
        item.x = m_home->latitude;
        item.y = m_home->longitude;
        // Millimetres back to metres: 512300 becomes 512.3.
        item.z = float(m_home->altitude / 1000.0);
    }
    return item;
}

// Reduces an uploaded item to what ArduPlane storage keeps. The cleared params read back as 0.
// Loiter-time param3 becomes -1 if negative and 1 otherwise, so 0 becomes 1. Land param4 keeps
// only its sign: -37.5 becomes -1, and 0 stays 0.
MissionItemInt FakeVehicle::keptByArduPlane(MissionItemInt item)
{
    const auto sign = [](float value) { return value < 0 ? -1.0f : value > 0 ? 1.0f : 0.0f; };
    switch (item.command) {
    case MAV_CMD_NAV_WAYPOINT:
        item.param1 = 0;
        break;
    case MAV_CMD_NAV_LOITER_TIME:
        item.param2 = 0;
        item.param3 = item.param3 < 0 ? -1 : 1;
        break;
    case MAV_CMD_NAV_LOITER_TO_ALT:
        item.param1 = 0;
        break;
    case MAV_CMD_NAV_LAND:
        item.param2 = 0;
        item.param4 = sign(item.param4);
        break;
    default:
        break;
    }
    return item;
}
