/*
 * Speaks MAVLink v2 to the aircraft over a localhost TCP socket as system 255, component 190.
 * receive() parses what arrives into m_received, stamped with milliseconds since connectTo, and
 * keeps the last HEARTBEAT from system 1, component 1. Each request-and-reply method notes the
 * size of m_received before sending, then waits with waitForFrame from that index, so only replies
 * that come after the request count. Every wait goes through QTest::qWaitFor, which runs the event
 * loop and so lets receive() take in frames while it waits.
 */
#include "sitl_observer.h"

#include "mavlink_enums.h"
#include "state_wait.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <cstring>

using namespace nimbrel::mavlink;

namespace {

// The aircraft's system id; commands and requests go to its component 1.
constexpr uint8_t kAircraft = 1;
constexpr uint8_t kArmedFlag = 0x80; // MAV_MODE_FLAG_SAFETY_ARMED

// Zero-fills the field and copies at most N Latin-1 bytes, so a name of exactly N characters has
// no terminator and a longer one is cut to N.
template <std::size_t N>
void putText(std::array<char, N> &field, const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    field.fill(0);
    std::memcpy(field.data(), bytes.constData(), std::min<std::size_t>(N, bytes.size()));
}

// strnlen is bounded by N, so a full field without a terminator reads as N characters.
template <std::size_t N>
QString textIn(const std::array<char, N> &field)
{
    return QString::fromLatin1(field.data(), qsizetype(strnlen(field.data(), N)));
}

// Matches messages addressed to this observer: system 255, and component 190 or 0 (all
// components).
bool forObserver(uint8_t system, uint8_t component)
{
    return system == SitlObserver::kSysid && (component == SitlObserver::kCompid || component == 0);
}

} // namespace

SitlObserver::SitlObserver(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::readyRead, this, &SitlObserver::receive);
}

SitlObserver::~SitlObserver() = default;

// The clock starts before connecting, so atMs counts from here; success needs both the TCP
// connection and a first HEARTBEAT within the wait.
bool SitlObserver::connectTo(quint16 port)
{
    m_clock.start();
    m_socket->connectToHost(QHostAddress::LocalHost, port);
    return m_socket->waitForConnected(nimbrel::test::kStateWaitMs) && waitUntil([this] { return m_heartbeat.has_value(); });
}

void SitlObserver::disconnectFromAircraft()
{
    // Drops the connection at once; what was received stays in m_received.
    m_socket->abort();
}

bool SitlObserver::armed() const
{
    // False until a HEARTBEAT has come.
    return m_heartbeat && (m_heartbeat->base_mode & kArmedFlag);
}

uint32_t SitlObserver::mode() const
{
    // Also 0 before any HEARTBEAT, the same number as MANUAL.
    return m_heartbeat ? m_heartbeat->custom_mode : 0;
}

bool SitlObserver::waitForArmed(bool armed)
{
    return waitUntil([&] { return this->armed() == armed; });
}

bool SitlObserver::waitForMode(uint32_t mode)
{
    return waitUntil([&] { return this->mode() == mode; });
}

bool SitlObserver::requestInterval(uint32_t msgid, int intervalUs)
{
    // Parameters travel as floats; a MAV_RESULT of 0 (accepted) is the only success, and no ack
    // within the wait gives false.
    const auto ack = command(511, {float(msgid), float(intervalUs)}); // MAV_CMD_SET_MESSAGE_INTERVAL
    return ack && ack->result == 0;
}

// The pointers point into the deque and stay valid until clearReceived().
std::vector<const SitlObserver::Received *> SitlObserver::framesOf(uint32_t msgid, uint8_t sysid) const
{
    std::vector<const Received *> frames;
    for (const Received &received : m_received)
        if (received.frame.msgid() == msgid && received.frame.header().sysid == sysid)
            frames.push_back(&received);
    return frames;
}

std::optional<ParamValue> SitlObserver::readParameter(const QString &name)
{
    // A param_index of -1 makes the aircraft look the parameter up by param_id.
    ParamRequestRead request{.target_system = kAircraft, .target_component = 1, .param_index = -1};
    putText(request.param_id, name);
    const std::size_t from = m_received.size();
    send(request);
    // Only PARAM_VALUEs after the request are searched, so an older answer for the same name is
    // not taken.
    const Received *answer = waitForFrame(ParamValue::msgid, from, [&](const StoredFrame &frame) {
        return textIn(frame.decode<ParamValue>().param_id) == name;
    });
    return answer ? std::optional(answer->frame.decode<ParamValue>()) : std::nullopt;
}

std::optional<float> SitlObserver::parameter(const QString &name)
{
    const auto value = readParameter(name);
    return value ? std::optional(value->param_value) : std::nullopt;
}

std::optional<ParamValue> SitlObserver::writeParameter(const QString &name, float value)
{
    // Reading first gives the aircraft's own param_type for the PARAM_SET; an unknown name or no
    // answer stops here with nullopt.
    const auto current = readParameter(name);
    if (!current)
        return std::nullopt;
    ParamSet set{.target_system = kAircraft, .target_component = 1, .param_value = value,
                 .param_type = current->param_type};
    putText(set.param_id, name);
    const std::size_t from = m_received.size();
    send(set);
    // The echo is matched by name alone, from the frames after the PARAM_SET.
    const Received *echo = waitForFrame(ParamValue::msgid, from, [&](const StoredFrame &frame) {
        return textIn(frame.decode<ParamValue>().param_id) == name;
    });
    return echo ? std::optional(echo->frame.decode<ParamValue>()) : std::nullopt;
}

std::optional<int> SitlObserver::parameterCount()
{
    // The first parameter, by index: every name may change between releases.
    const std::size_t from = m_received.size();
    send(ParamRequestRead{.target_system = kAircraft, .target_component = 1, .param_index = 0});
    const Received *answer = waitForFrame(ParamValue::msgid, from, [](const StoredFrame &frame) {
        // Matched by index 0; param_count in that answer is the total.
        return frame.decode<ParamValue>().param_index == 0;
    });
    return answer ? std::optional(int(answer->frame.decode<ParamValue>().param_count)) : std::nullopt;
}

std::optional<QList<MissionItemInt>> SitlObserver::downloadMission()
{
    std::size_t from = m_received.size();
    send(MissionRequestList{.target_system = kAircraft, .target_component = 1});
    // Only a count addressed to this observer for the main mission (type 0) is taken.
    const Received *count = waitForFrame(MissionCount::msgid, from, [](const StoredFrame &frame) {
        const auto count = frame.decode<MissionCount>();
        return forObserver(count.target_system, count.target_component) && count.mission_type == 0;
    });
    if (!count)
        return std::nullopt;
    QList<MissionItemInt> items;
    const int total = count->frame.decode<MissionCount>().count;
    // Items are asked for one at a time, in order; with a count of 3 that means requests for seq
    // 0, 1 and 2, each waited on from a fresh index, and any missing item gives up the whole
    // download.
    for (int seq = 0; seq < total; ++seq) {
        from = m_received.size();
        send(MissionRequestInt{.target_system = kAircraft, .target_component = 1, .seq = uint16_t(seq)});
        const Received *item = waitForFrame(MissionItemInt::msgid, from, [seq](const StoredFrame &frame) {
            const auto item = frame.decode<MissionItemInt>();
            return item.seq == seq && item.mission_type == 0;
        });
        if (!item)
            return std::nullopt;
        items << item->frame.decode<MissionItemInt>();
    }
    // Type 0 acknowledges the download as accepted.
    send(MissionAck{.target_system = kAircraft, .target_component = 1, .type = 0});
    return items;
}

std::optional<uint8_t> SitlObserver::uploadMission(QList<MissionItemInt> items)
{
    // The aircraft drives the upload: each request it sends is answered, and a request repeated
    // for the same seq is answered again. next is a cursor that steps over frames once they are
    // looked at.
    std::size_t next = m_received.size();
    send(MissionCount{.target_system = kAircraft, .target_component = 1, .count = uint16_t(items.size())});
    for (;;) {
        // MISSION_REQUEST (40) and MISSION_REQUEST_INT (51) share their layout.
        const auto isAnswer = [](uint32_t msgid) {
            return msgid == 40 || msgid == MissionRequestInt::msgid || msgid == MissionAck::msgid;
        };
        // A wait that runs out with no request or ack gives nullopt.
        if (!QTest::qWaitFor([&] {
                while (next < m_received.size() && !isAnswer(m_received[next].frame.msgid()))
                    ++next;
                return next < m_received.size();
            }, nimbrel::test::kStateWaitMs))
            return std::nullopt;
        const StoredFrame &frame = m_received[next++].frame;
        if (frame.msgid() == MissionAck::msgid) {
            const auto ack = frame.decode<MissionAck>();
            // A late copy of an item the aircraft asked for twice gets INVALID_SEQUENCE, and
            // the upload goes on.
            if (forObserver(ack.target_system, ack.target_component) && ack.mission_type == 0
                && ack.type != MAV_MISSION_INVALID_SEQUENCE)
                return ack.type;
            continue;
        }
        const auto request = frame.decode<MissionRequestInt>();
        // Requests meant for another station, or for a seq past the list, are passed over.
        if (!forObserver(request.target_system, request.target_component) || request.seq >= items.size())
            continue;
        // items is taken by value, so the addressing, seq and mission type are set on a copy,
        // whatever the caller put there.
        MissionItemInt item = items[request.seq];
        item.target_system = kAircraft;
        item.target_component = 1;
        item.seq = request.seq;
        item.mission_type = 0;
        send(item);
    }
}

std::optional<CommandAck> SitlObserver::command(uint16_t command, std::array<float, 7> params)
{
    const std::size_t from = m_received.size();
    send(CommandLong{.target_system = kAircraft, .target_component = 1, .command = command, .param1 = params[0],
                     .param2 = params[1], .param3 = params[2], .param4 = params[3], .param5 = params[4],
                     .param6 = params[5], .param7 = params[6]});
    const Received *ack = waitForFrame(CommandAck::msgid, from, [&](const StoredFrame &frame) {
        const auto ack = frame.decode<CommandAck>();
        // An ack is matched by command id and target system only; the target component is not
        // checked.
        return ack.command == command && ack.target_system == kSysid;
    });
    return ack ? std::optional(ack->frame.decode<CommandAck>()) : std::nullopt;
}

void SitlObserver::overrideRc(const std::array<uint16_t, 8> &channels)
{
    send(RcChannelsOverride{.target_system = kAircraft, .target_component = 1, .chan1_raw = channels[0],
                            .chan2_raw = channels[1], .chan3_raw = channels[2], .chan4_raw = channels[3],
                            .chan5_raw = channels[4], .chan6_raw = channels[5], .chan7_raw = channels[6],
                            .chan8_raw = channels[7]});
}

QStringList SitlObserver::statusTexts() const
{
    QStringList texts;
    // Only texts from system 1 count, from any of its components.
    for (const Received *received : fromAircraft(Statustext::msgid))
        texts << textIn(received->frame.decode<Statustext>().text);
    return texts;
}

bool SitlObserver::waitForText(const QString &part)
{
    // Every poll rescans all texts, including those that came before the call.
    return waitUntil([&] {
        const QStringList texts = statusTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const QString &text) { return text.contains(part); });
    });
}

void SitlObserver::clearReceived()
{
    // Pointers from framesOf and waitForFrame go stale here; the last HEARTBEAT is kept.
    m_received.clear();
}

void SitlObserver::sendFrame(const FrameBytes &frame)
{
    m_socket->write(reinterpret_cast<const char *>(frame.data()), qint64(frame.size()));
    // Flushing writes the frame now instead of leaving it for the event loop.
    m_socket->flush();
}

void SitlObserver::receive()
{
    const QByteArray bytes = m_socket->readAll();
    // The parser may hold a partial frame between calls and calls back once for each complete
    // frame.
    m_parser.feed(std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), std::size_t(bytes.size())),
                  [this](const Frame &frame) {
                      m_received.push_back({StoredFrame(frame), m_clock.elapsed()});
                      if (frame.msgid == Heartbeat::msgid && frame.sysid == kAircraft && frame.compid == 1)
                          m_heartbeat = Heartbeat::decode(frame.payload);
                  });
}

bool SitlObserver::waitUntil(const std::function<bool()> &condition) const
{
    return QTest::qWaitFor(condition, nimbrel::test::kStateWaitMs);
}

const SitlObserver::Received *SitlObserver::waitForFrame(uint32_t msgid, std::size_t from,
                                                         const std::function<bool(const StoredFrame &)> &accept)
{
    const Received *found = nullptr;
    std::size_t next = from;
    // next outlives each poll, so every frame is checked only once across polls; an empty accept
    // takes any frame of the msgid from system 1.
    waitUntil([&] {
        for (; next < m_received.size() && !found; ++next) {
            const Received &received = m_received[next];
            if (received.frame.msgid() == msgid && received.frame.header().sysid == kAircraft
                && (!accept || accept(received.frame)))
                found = &received;
        }
        return found != nullptr;
    });
    // Null when the wait ran out; otherwise a pointer into the deque.
    return found;
}
