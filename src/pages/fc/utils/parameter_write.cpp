/*
 * Checks the link and the route before sending anything, then hands the adapter or the service a
 * continuation that tells a still-living tab the outcome.
 */
#include "parameter_write.h"

#include "connection_state.h"
#include "console.h"
#include "crsf_adapter.h"
#include "telemetry_service.h"

#include <QPointer>

using nimbrel::Error;
using nimbrel::Result;

void ParameterWrite::run(const QString &name, double value, QObject *tab, std::function<void()> written,
                         ProtocolAdapter::Done done) const
{
    // A refusal goes to `report` and to `done` at once, and nothing is sent.
    const auto fail = [this, &done](const Error &error) {
        if (report)
            report(error.message);
        if (done)
            done(error);
    };
    if (!service || !link || !link->isConnected())
        return fail({QStringLiteral("未连接飞控，参数未发送"), QStringLiteral("not_connected")});
    // Refusals come before `done` moves into the continuation below.
    ProtocolAdapter *adapter = route == Route::adapter ? service->protocolAdapter() : nullptr;
    if (qobject_cast<CrsfAdapter *>(adapter)) {
        nimbrel::print(QStringLiteral("CRSF 协议不支持"));
        return fail({QStringLiteral("setParameter: 当前协议未实现该操作"), QStringLiteral("not_implemented")});
    }
    // `report` is captured by copy, so the continuation keeps it after this struct is gone.
    auto finished = [tab = QPointer(tab), written = std::move(written), report = report,
                     done = std::move(done)](Result<void> result) {
        // A tab released meanwhile is told nothing.
        if (!result && tab && report)
            report(result.error());
        else if (result && tab && written)
            written();
        if (done)
            done(std::move(result));
    };
    // The service route, or an adapter route with no adapter, writes through the service.
    if (!adapter)
        return service->setParameter(name, value, std::move(finished));
    adapter->setParameter(name, value, std::move(finished));
}
