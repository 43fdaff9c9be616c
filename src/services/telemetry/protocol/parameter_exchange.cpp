#include "parameter_exchange.h"

#include "console.h"
#include "mavlink_messages.h"
#include "parameter_metadata.h"
#include "telemetry_data.h"

#include <algorithm>
#include <utility>

namespace mavlink = nimbrel::mavlink;
using nimbrel::Error;
using nimbrel::Result;
using Status = ParameterWriteResult::Status;

namespace {

// The index ArduPilot gives a PARAM_VALUE that answers a read or a write by name.
constexpr int kNoIndex = 0xFFFF;

// A parameter id as it comes in PARAM_VALUE and PARAM_REQUEST_READ: the bytes up to the
// first NUL, as they are. A byte outside printable ASCII is no part of any name.
Result<QString> parameterName(const std::array<char, 16> &id)
{
    const auto end = std::ranges::find(id, '\0');
    const auto foreign = std::find_if(id.begin(), end, [](char c) { return uint8_t(c) < 0x20 || uint8_t(c) > 0x7E; });
    if (foreign != end)
        return Error{QStringLiteral("a name with byte 0x%1").arg(uint8_t(*foreign), 2, 16, QLatin1Char('0'))};
    if (end == id.begin())
        return Error{QStringLiteral("an empty name")};
    return QString::fromLatin1(id.data(), qsizetype(end - id.begin()));
}

void printDropped(const QString &why)
{
    nimbrel::print(QStringLiteral("Parameter value dropped: ") + why);
}

QString descriptionOf(const QString &name)
{
    const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
    return entry ? entry->description() : QString();
}

} // namespace

ParameterExchange::ParameterExchange(TelemetryData *record, MavlinkCommandUtil::Outlet send, QObject *parent)
    : QObject(parent), m_record(record), m_send(std::move(send)), m_watchdog(this, [this] { _onWatchdog(); }),
      m_quiet(this, [this] { _askForMissing(); })
{
}

void ParameterExchange::setClock(nimbrel::Clock *clock)
{
    m_clock = clock;
    m_watchdog.setClock(clock);
    m_quiet.setClock(clock);
}

void ParameterExchange::requestParameters(Done done)
{
    _startLoading();
    MavlinkCommandUtil::requestParameterList(m_send);
    if (done)
        done(nimbrel::success());
}

void ParameterExchange::_startLoading()
{
    m_record->updateParameterListComplete(false);
    m_record->updateParameterListIncomplete(false);
    m_isLoading = true;
    m_round = 0;
    m_askedInRound.clear();
    m_batch.clear();
    m_watchdog.start(m_timings.watchdog);
    m_quiet.start(m_timings.quiet);
}

void ParameterExchange::stop()
{
    m_watchdog.stop();
    m_quiet.stop();
    m_isLoading = false;
    const QList<Pending> waiting = std::exchange(m_pending, {});
    for (const Pending &pending : waiting) {
        if (pending.written)
            pending.written(ParameterWriteResult::failed(pending.name, *pending.value, Status::noLink));
        if (pending.read)
            pending.read(std::nullopt);
    }
}

// --- Reads and writes ----------------------------------------------------------------------

void ParameterExchange::readParameter(const QString &name, ReadDone done)
{
    m_pending << Pending{.id = m_nextId++, .name = name, .value = std::nullopt, .read = std::move(done)};
    _send(m_pending.last());
}

void ParameterExchange::writeParameter(const QString &name, double value, WriteDone done)
{
    m_pending << Pending{.id = m_nextId++, .name = name, .value = value, .written = std::move(done)};
    _send(m_pending.last());
}

// A write sends PARAM_SET, PARAM_REQUEST_READ, PARAM_SET, PARAM_REQUEST_READ; a read its
// PARAM_REQUEST_READ twice.
void ParameterExchange::_send(const Pending &pending)
{
    if (pending.value && pending.attempt % 2 == 0) {
        const int type = m_paramTypes.value(pending.name, mavlink::MAV_PARAM_TYPE_REAL32);
        MavlinkCommandUtil::setParameter(pending.name, type, *pending.value, m_send);
    } else {
        MavlinkCommandUtil::requestParameter(pending.name, m_send);
    }
    _awaitAnswer(pending);
}

void ParameterExchange::_awaitAnswer(const Pending &pending)
{
    m_clock->callAfter(m_timings.answer, this,
                       [this, id = pending.id, attempt = pending.attempt] { _onAnswerTimeout(id, attempt); });
}

void ParameterExchange::_onAnswerTimeout(quint64 id, int attempt)
{
    const auto found = std::ranges::find(m_pending, id, &Pending::id);
    if (found == m_pending.end() || found->attempt != attempt)
        return;
    const int attempts = found->value ? 4 : 2;
    if (++found->attempt < attempts)
        return _send(*found);
    const Pending pending = *found;
    m_pending.erase(found);
    nimbrel::print(QStringLiteral("No answer from the aircraft for parameter %1").arg(pending.name));
    if (pending.written)
        pending.written(ParameterWriteResult::failed(pending.name, *pending.value, Status::timedOut));
    if (pending.read)
        pending.read(std::nullopt);
}

// Every read of the name ends; of the writes only the oldest, as the aircraft answers each
// PARAM_SET with one PARAM_VALUE. ArduPilot echoes a PARAM_SET without an index; a value
// with one may be the list's, sent before the write and still on its way, so it ends a
// write only once the write has asked for the value itself.
void ParameterExchange::_answerPending(const QString &name, double value, int type, bool indexed)
{
    QList<Pending> answered;
    bool writeAnswered = false;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const bool isWrite = it->value.has_value();
        if (it->name != name || (isWrite && (writeAnswered || (indexed && it->attempt == 0)))) {
            ++it;
            continue;
        }
        writeAnswered = writeAnswered || isWrite;
        answered << *it;
        it = m_pending.erase(it);
    }
    for (const Pending &pending : std::as_const(answered)) {
        if (pending.written)
            pending.written(ParameterWriteResult::answered(name, *pending.value, value, type));
        if (pending.read)
            pending.read(value);
    }
}

bool ParameterExchange::_isAwaited(const QString &name) const
{
    return std::ranges::any_of(m_pending, [&name](const Pending &pending) { return pending.name == name; });
}

// --- The list ------------------------------------------------------------------------------

void ParameterExchange::handleParamValue(const mavlink::ParamValue &message)
{
    const auto name = parameterName(message.param_id);
    if (!name)
        return printDropped(name.error());
    const int index = message.param_index;
    const int count = message.param_count;
    if (index != kNoIndex && count == 0)
        return printDropped(QStringLiteral("%1 with a count of 0").arg(*name));
    if (index != kNoIndex && count != m_count) {
        _takeCount(count);
        _updateProgress();
    }
    if (index == kNoIndex) {
        // An answer by name lists nothing new, but updates what is held or awaited.
        if (m_record->parameterIndex(*name) < 0 && !_isAwaited(*name))
            return printDropped(QStringLiteral("%1 without an index").arg(*name));
    } else if (index >= count) {
        return printDropped(QStringLiteral("%1 at index %2 of %3").arg(*name).arg(index).arg(count));
    }
    m_paramTypes.insert(*name, message.param_type);
    const bool batchAnswered = index != kNoIndex && _list(*name, index);
    m_record->updateParameter(
        {.name = *name, .value = message.param_value, .description = descriptionOf(*name), .type = message.param_type});
    _updateProgress();
    if (batchAnswered)
        _askForMissing();
    else if (m_isLoading)
        m_quiet.start(m_timings.quiet);
    _answerPending(*name, message.param_value, message.param_type, index != kNoIndex);
}

// The index holds this name from now on: a name it held before, or an index this name
// held before, is no longer the aircraft's. True when it was the last index of the
// request for missing ones still unanswered.
bool ParameterExchange::_list(const QString &name, int index)
{
    const QString previous = m_names.value(index);
    if (!previous.isEmpty() && previous != name) {
        m_indexOf.remove(previous);
        m_record->removeParameter(previous);
    }
    if (const auto moved = m_indexOf.constFind(name); moved != m_indexOf.constEnd() && *moved != index)
        m_names.remove(*moved);
    m_names.insert(index, name);
    m_indexOf.insert(name, index);
    return m_batch.remove(index) && m_batch.isEmpty();
}

// A count that shrinks drops the names at the indices it no longer reaches.
void ParameterExchange::_takeCount(int count)
{
    if (count == m_count)
        return;
    for (auto it = m_names.begin(); it != m_names.end();) {
        if (it.key() < count) {
            ++it;
            continue;
        }
        m_indexOf.remove(*it);
        m_record->removeParameter(*it);
        it = m_names.erase(it);
    }
    m_count = count;
    m_record->updateParametersAnnounced(count);
}

void ParameterExchange::_updateProgress()
{
    const int received = int(m_names.size());
    m_record->updateParametersReceived(received);
    m_record->updateParamProgress(m_count > 0 ? int(qint64(received) * 100 / m_count) : 0);
    const bool complete = m_count > 0 && received == m_count;
    if (complete && !m_record->parameterListComplete())
        _finishDownload(true);
    else if (!complete && m_record->parameterListComplete())
        _startLoading(); // the aircraft counts more than it did: the list is open again
}

// The next few indices missing in this pass; a pass that has asked for each starts the
// next, and after the last the list is incomplete.
void ParameterExchange::_askForMissing()
{
    if (!m_isLoading || m_count == 0 || m_names.size() == m_count)
        return;
    QList<int> next;
    for (int round = m_round; round < kMissingRounds && next.isEmpty(); ++round) {
        for (int index = 0; index < m_count && next.size() < kMissingAskedAtOnce; ++index)
            if (!m_names.contains(index) && !m_askedInRound.contains(index))
                next << index;
        if (next.isEmpty()) {
            m_round = round + 1;
            m_askedInRound.clear();
        }
    }
    if (next.isEmpty())
        return _finishDownload(false);
    m_batch = QSet<int>(next.begin(), next.end());
    for (const int index : std::as_const(next)) {
        m_askedInRound.insert(index);
        MavlinkCommandUtil::requestParameterAt(index, m_send);
    }
    m_quiet.start(m_timings.quiet);
}

void ParameterExchange::_finishDownload(bool complete)
{
    m_isLoading = false;
    m_watchdog.stop();
    m_quiet.stop();
    m_batch.clear();
    const int received = int(m_names.size());
    if (complete)
        nimbrel::print(QStringLiteral("Parameter list complete: %1 parameters").arg(received));
    else
        nimbrel::print(QStringLiteral("Parameter list incomplete: %1 of %2 received").arg(received).arg(m_count));
    m_record->updateParameterListIncomplete(!complete);
    m_record->updateParameterListComplete(complete);
}

void ParameterExchange::_onWatchdog()
{
    if (m_isLoading)
        _finishDownload(false);
}

// Answered by reading that parameter from the autopilot after a pause, so that the
// station holds the port's current setting.
void ParameterExchange::handleParamRequestRead(const mavlink::ParamRequestRead &message)
{
    const auto name = parameterName(message.param_id);
    if (!name || !name->startsWith(QLatin1StringView("SERIAL")))
        return;
    if (!name->endsWith(QLatin1StringView("_BAUD")) && !name->endsWith(QLatin1StringView("_PROTOCOL")))
        return;
    m_clock->callAfter(m_timings.readAnswer, this,
                       [name = *name, send = m_send] { MavlinkCommandUtil::requestParameter(name, send); });
}
