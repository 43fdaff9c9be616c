/*
 * Drives the station's router through the app's route table without a window. Each case builds a
 * TestEnvironment, loads AppPages::routes() into the Router singleton and then checks three
 * things: the table's paths and their order, that every page opens by push and returns by back,
 * and that two pages behave differently, one with a fade transition reported through pagePushed
 * and one whose back request is refused.
 */
#include "registry.h"
#include "router.h"
#include "routes.h"
#include "test_environment.h"

#include <QTest>

// The station's route table, driven without a window.
class TestRoutes : public QObject
{
    Q_OBJECT

private slots:
    void theTableHoldsEveryPageInOrder()
    {
        TestEnvironment env;
        auto *router = nimbrel::Router::instance();
        router->setRoutes(AppPages::routes());
        const QStringList expected{
            "/home", "/settings", "/settings/connection", "/settings/voice", "/settings/language",
            "/settings/about", "/mission_planning", "/parameters", "/fc_settings", "/flight_records",
            "/flight_playback", "/privacy", "/privacy_policy", "/fc_calibration", "/fc_calibration/accelerometer",
            "/fc_calibration/level", "/fc_calibration/compass", "/fc_calibration/rc", "/fc_calibration/airspeed",
            "/openipc_view", "/usb_test"};
        // The comparison is exact, so adding, removing or reordering a route in the table means
        // editing this list in the same place.
        QCOMPARE(router->routePaths(), expected);
    }

    void everyRouteOpensByNameAndCloses()
    {
        TestEnvironment env;
        env.openStore();
        auto *router = nimbrel::Router::instance();
        router->setRoutes(AppPages::routes());
        // /home is the base that each push in the loop below must return to through back().
        QVERIFY(router->replaceAll(QStringLiteral("/home")));
        for (const QString &path : router->routePaths()) {
            if (path == QLatin1String("/home"))
                continue;
            // The path is the failure message, so a broken route names itself.
            QVERIFY2(router->push(path), qPrintable(path));
            QCOMPARE(router->current(), path);
            QVERIFY2(router->back(), qPrintable(path));
            QCOMPARE(router->current(), QStringLiteral("/home"));
        }
    }

    void openipcFadesAndPrivacyRefusesBack()
    {
        TestEnvironment env;
        auto *router = nimbrel::Router::instance();
        router->setRoutes(AppPages::routes());
        QString transition;
        connect(router, &nimbrel::Router::pagePushed, this,
                [&](int, const QUrl &, const QVariantMap &, const QString &kind) { transition = kind; });
        router->replaceAll(QStringLiteral("/home"));
        router->push(QStringLiteral("/openipc_view"));
        QCOMPARE(transition, QStringLiteral("fade"));
        router->push(QStringLiteral("/privacy"));
        // requestBack() answers false and stays on the page, unlike the back() calls in the loop
        // above.
        QVERIFY(!router->requestBack());
        QCOMPARE(router->current(), QStringLiteral("/privacy"));
    }
};

QTEST_MAIN(TestRoutes)
#include "tst_routes.moc"
