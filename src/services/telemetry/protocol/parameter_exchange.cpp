#include "parameter_exchange.h"

#include "console.h"
#include "mavlink_messages.h"
#include "parameter_metadata.h"
#include "telemetry_data.h"

#include <algorithm>
#include <cmath>

namespace mavlink = nimbrel::mavlink;
using nimbrel::Error;
using nimbrel::Result;

namespace {

// A parameter id as it comes in PARAM_VALUE and PARAM_REQUEST_READ: one character per
// byte, trimmed, then cleared of the NUL padding. ASCII only.
Result<QString> parameterName(const std::array<char, 16> &id)
{
    const auto foreign = std::ranges::find_if(id, [](char c) { return uint8_t(c) >= 0x80; });
    if (foreign != id.end())
        return Error{QStringLiteral("参数名含非 ASCII 字节 0x%1").arg(uint8_t(*foreign), 2, 16, QLatin1Char('0'))};
    QString name = QString::fromLatin1(id.data(), qsizetype(id.size())).trimmed();
    name.remove(QChar(0));
    if (name.isEmpty())
        return Error{QStringLiteral("参数名为空")};
    return name;
}

void printParameterError(const QString &error)
{
    nimbrel::print(QStringLiteral("Error handling parameter value: ") + error);
}

} // namespace

ParameterExchange::ParameterExchange(TelemetryData *record, MavlinkCommandUtil::Outlet send, QObject *parent)
    : QObject(parent), m_record(record), m_send(std::move(send)), m_paramTimeoutTimer(this, [this] {
          _onParameterTimeout();
      })
{
}

void ParameterExchange::setClock(nimbrel::Clock *clock)
{
    m_clock = clock;
    m_paramTimeoutTimer.setClock(clock);
}

void ParameterExchange::requestParameters(Done done)
{
    m_paramTypes.clear();
    m_record->updateParameterListComplete(false);
    m_isLoadingParameters = true;
    m_paramTimeoutTimer.start(m_timings.watchdog);
    MavlinkCommandUtil::requestParameterList(m_send);
    if (done)
        done(nimbrel::success());
}

void ParameterExchange::stop()
{
    m_paramTimeoutTimer.stop();
}

// The pauses run on the record, which outlives the exchange: the re-read only needs the
// sender, and `done` must run even when a new connect replaced the adapter meanwhile.
void ParameterExchange::requestParameter(const QString &name, Done done)
{
    MavlinkCommandUtil::requestParameter(name, m_send);
    m_clock->callAfter(m_timings.readPause, m_record, [done = std::move(done)] {
        if (done)
            done(nimbrel::success());
    });
}

void ParameterExchange::setParameter(const QString &name, double value, Done done)
{
    const int type = m_paramTypes.value(name, mavlink::MAV_PARAM_TYPE_REAL32);
    nimbrel::print(QStringLiteral("paramType=%1").arg(type));
    MavlinkCommandUtil::setParameter(name, type, value, m_send);
    m_clock->callAfter(m_timings.writePause, m_record, [name, send = m_send, done = std::move(done)] {
        MavlinkCommandUtil::requestParameter(name, send);
        if (done)
            done(nimbrel::success());
    });
}

QString ParameterExchange::_getParameterDescription(const QString &name)
{
    const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
    return entry ? entry->description() : QString();
}

void ParameterExchange::handleParamValue(const mavlink::ParamValue &message)
{
    const auto name = parameterName(message.param_id);
    if (!name)
        return printParameterError(name.error());
    m_paramTypes.insert(*name, message.param_type);
    m_record->updateParameter({.name = *name, .value = message.param_value,
                               .description = _getParameterDescription(*name), .type = message.param_type});

    const int received = int(m_record->parameters().size());
    const bool complete = m_record->parameterListComplete();
    const int count = message.param_count;
    if (complete)
        return;
    if (count == 0)
        return printParameterError(QStringLiteral("param_count 为 0，无法计算进度"));
    // Names held from an earlier list may outnumber what this aircraft announces.
    m_record->updateParamProgress(std::min(100, int(std::lround(received * 100.0 / count))));
    if (received + kMissingNamesAllowed >= count) {
        nimbrel::print(QStringLiteral("参数加载完成，总参数=%1,已加载=%2").arg(count).arg(received));
        m_isLoadingParameters = false;
        m_paramTimeoutTimer.stop();
        m_record->updateParameterListComplete(true);
    }
}

void ParameterExchange::_onParameterTimeout()
{
    if (!m_isLoadingParameters)
        return;
    nimbrel::print(QStringLiteral("参数加载超时，强制完成加载"));
    m_isLoadingParameters = false;
    if (!m_record->parameters().isEmpty())
        m_record->updateParameterListComplete(true);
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
