/*
 * Carries out one parameter write for a settings tab and turns its outcome into operator text and
 * a short tag. run wraps the caller's callback in a finish step. That step checks the tab still
 * lives, hands any unconfirmed outcome to report in describe's words, then calls ended. A missing
 * service, a missing link or a dropped connection ends at once as noLink, and the service is never
 * called. describe and codeOf map each status to a translated message or a fixed tag; confirmed
 * gives an empty string in both.
 */
#include "parameter_write.h"

#include "connection_state.h"
#include "telemetry_service.h"
#include "translator.h"

#include <QPointer>

using Status = ParameterWriteResult::Status;

namespace {

// Integer parameters read as integers, reals in their shortest form.
QString valueText(double value)
{
    // Seven significant digits in 'g' form: 150 prints as "150" and 0.15 as "0.15", with trailing
    // zeros dropped.
    return QString::number(value, 'g', 7);
}

} // namespace

void ParameterWrite::run(const QString &name, double value, QObject *tab, Ended ended) const
{
    // Everything is captured by value, because the lambda outlives this call; the tab goes through
    // a QPointer, so a late answer finds it null once the tab is destroyed.
    const auto finish = [tab = QPointer(tab), report = report, ended = std::move(ended)](
                            const ParameterWriteResult &result) {
        // A tab released meanwhile is told nothing.
        if (!tab)
            return;
        if (!result.confirmed() && report)
            report(describe(result));
        if (ended)
            ended(result);
    };
    if (!service || !link || !link->isConnected())
        return finish(ParameterWriteResult::failed(name, value, Status::noLink));
    service->writeParameter(name, value, finish);
}

QString ParameterWrite::describe(const ParameterWriteResult &result)
{
    const auto text = [&result](const char *key) {
        return nimbrel::fill(nimbrel::tr(key),
                             {{QStringLiteral("name"), result.name},
                              {QStringLiteral("held"), result.held ? valueText(*result.held) : QString()},
                              {QStringLiteral("sent"), valueText(result.sent)}});
    };
    switch (result.status) {
    case Status::confirmed: return {};
    case Status::differs: return text("parameters.write.differs");
    case Status::timedOut: return text("parameters.write.timed_out");
    case Status::noLink: return text("parameters.write.no_link");
    case Status::notSupported: return text("parameters.error.protocol_not_supported");
    }
    return {};
}

QString ParameterWrite::codeOf(const ParameterWriteResult &result)
{
    switch (result.status) {
    case Status::confirmed: return {};
    case Status::differs: return QStringLiteral("differs");
    case Status::timedOut: return QStringLiteral("timed_out");
    case Status::noLink: return QStringLiteral("not_connected");
    case Status::notSupported: return QStringLiteral("not_implemented");
    }
    return {};
}
