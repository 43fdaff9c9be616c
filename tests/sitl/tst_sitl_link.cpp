#include "sitl_cases.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_suite.h"

#include <algorithm>

Q_DECLARE_METATYPE(SitlFlight::Link)

namespace {

// The intervals between the station's HEARTBEATs that the aircraft passed on to the
// observer's link, in ms.
QList<qint64> stationHeartbeatIntervals(const SitlObserver &observer)
{
    QList<qint64> intervals;
    const auto beats = observer.framesOf(0, 255);
    for (std::size_t i = 1; i < beats.size(); ++i)
        intervals << beats[i]->atMs - beats[i - 1]->atMs;
    return intervals;
}

} // namespace

// The link to the real aircraft over both transports ArduPilot's simulator offers: the
// parameter list arrives whole, a mode change takes effect on the aircraft, the station
// sends its HEARTBEAT once a second, and an aircraft that stops is a lost link at once.
class TestSitlLink : public QObject
{
    Q_OBJECT

private slots:
    void link_data()
    {
        QTest::addColumn<SitlFlight::Link>("link");
        QTest::newRow("tcp") << SitlFlight::Link::tcp;
        QTest::newRow("udp") << SitlFlight::Link::udp;
    }

    void link()
    {
        QFETCH(SitlFlight::Link, link);
        SitlFlight flight;
        QVERIFY(flight.start(link));
        QVERIFY(flight.waitForParameters());

        flight.service()->setFlightMode(QStringLiteral("FBWA"));
        QVERIFY(flight.observer().waitForMode(sitl::modeNumber(QStringLiteral("FBWA"))));

        // ArduPilot passes a ground station's HEARTBEAT on to its other links.
        QTRY_VERIFY(stationHeartbeatIntervals(flight.observer()).size() >= 5);
        QList<qint64> intervals = stationHeartbeatIntervals(flight.observer());
        std::sort(intervals.begin(), intervals.end());
        const qint64 median = intervals[intervals.size() / 2];
        QVERIFY2(median >= 900 && median <= 1100, qPrintable(QStringLiteral("median %1 ms").arg(median)));

        QElapsedTimer lost;
        lost.start();
        flight.stopAircraft();
        QTRY_COMPARE_WITH_TIMEOUT(flight.service()->linkStatus(), TelemetryService::LinkStatus::lost, 6000);
        sitl::printFigure("stop to lost link", lost.elapsed() / 1000.0);
    }
};

NIMBREL_TEST_CLASS(TestSitlLink)
#include "tst_sitl_link.moc"
