#pragma once

#include "connection_foreground_service.h"
#include "connection_service.h"
#include "connection_state.h"
#include "registry.h"
#include "routes.h"
#include "router.h"
#include "state_wait.h"
#include "telemetry_service.h"
#include "test_environment.h"

#include <QTest>

// A fresh store with the link services registered, as the home page registers them.
struct ServiceRig
{
    TestEnvironment env;
    ConnectionState *state = nullptr;
    TelemetryService *telemetry = nullptr;
    ConnectionService *service = nullptr;

    ServiceRig()
    {
        env.openStore();
        env.useLocale(QStringLiteral("en_US"));
        using nimbrel::Registry;
        state = Registry::put(new ConnectionState(&ConnectionForegroundService::backgroundLink()), {.permanent = true});
        telemetry = Registry::put(new TelemetryService, {.permanent = true});
        service = Registry::put(new ConnectionService(state, telemetry), {.permanent = true});
    }

    // Runs one operation of the service and waits for its end.
    template <typename Operation>
    bool run(Operation operation)
    {
        bool finished = false;
        operation([&finished] { finished = true; });
        return QTest::qWaitFor([&] { return finished; }, nimbrel::test::kStateWaitMs);
    }
    bool connectTcp(int pageId = 0)
    {
        return run([&](ConnectionService::Done done) { service->connectTcp(pageId, done); });
    }
    bool connectUdp(int pageId = 0)
    {
        return run([&](ConnectionService::Done done) { service->connectUdp(pageId, done); });
    }
    bool connectSerial(int pageId = 0)
    {
        return run([&](ConnectionService::Done done) { service->connectSerial(pageId, done); });
    }
    bool disconnect()
    {
        return run([&](ConnectionService::Done done) { service->disconnect(done); });
    }

    // The station's pages without a window: home, then the connection page on top.
    int openConnectionPage()
    {
        auto *router = nimbrel::Router::instance();
        router->setRoutes(AppPages::routes());
        router->replaceAll(QStringLiteral("/home"));
        router->push(QStringLiteral("/settings/connection"));
        return router->topPageId();
    }

    // Also records, in order, what the installed data callback hands on.
    QByteArray *tapReceivedData()
    {
        auto *tapped = new QByteArray;
        ConnectionInterface *connection = service->connection();
        const auto installed = connection->onDataReceived();
        connection->setOnDataReceived([tapped, installed](const QByteArray &chunk) {
            tapped->append(chunk);
            return installed(chunk);
        });
        taps.emplace_back(tapped);
        return tapped;
    }
    std::vector<std::unique_ptr<QByteArray>> taps;
};
