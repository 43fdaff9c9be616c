#include "flood_peer.h"
#include "flood_traffic.h"
#include "flooded_station.h"
#include "loop_watch.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_suite.h"

#include <QLoggingCategory>
#include <QTest>

namespace {

constexpr int kPhaseMs = 2000;
const char *const kEndMark = "Flood ends";

enum class Traffic { statusTexts, hostileTelemetry, randomBytes };

FloodPeer::Phase phaseOf(Traffic traffic)
{
    switch (traffic) {
    case Traffic::statusTexts: return flood::statusTexts(2000, kPhaseMs);
    case Traffic::hostileTelemetry: return flood::hostileTelemetry(kPhaseMs);
    case Traffic::randomBytes: return flood::randomBytes(kPhaseMs);
    }
    return {};
}

} // namespace

// Hostile and flooding peers: whatever the link sends, the user-interface thread keeps
// running, the station takes in what arrives and its memory stays bounded.
class TestFlood : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every status text is also printed for the developer; thousands of lines a second
        // are no help here.
        QLoggingCategory::setFilterRules(QStringLiteral("nimbrel.console=false"));
    }

    void theStationStaysResponsive_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<int>("traffic");
        for (const auto &[name, tcp] : {std::pair{"TCP", true}, std::pair{"UDP", false}}) {
            QTest::addRow("%s, 2000 status texts a second", name) << tcp << int(Traffic::statusTexts);
            QTest::addRow("%s, bad telemetry at full speed", name) << tcp << int(Traffic::hostileTelemetry);
            QTest::addRow("%s, random bytes at full speed", name) << tcp << int(Traffic::randomBytes);
        }
    }
    void theStationStaysResponsive()
    {
        QFETCH(bool, tcp);
        QFETCH(int, traffic);
        const FloodPeer::Transport transport = tcp ? FloodPeer::Transport::tcp : FloodPeer::Transport::udp;
        FloodedStation flooded;
        // The marks make the link MAVLink's from the start and show when all has been read.
        FloodPeer peer(transport, {flood::marker("Flood starts"), phaseOf(Traffic(traffic)),
                                   flood::marker(kEndMark)});
        QVERIFY(flooded.connectTo(peer, transport));
        LoopWatch loop;
        peer.start();
        QTRY_VERIFY_WITH_TIMEOUT(peer.isFinished(), 4 * kPhaseMs + 10000);
        TelemetryService &service = *flooded.station.service;
        // The last mark shows once everything before it has been read (datagrams in order).
        QTRY_COMPARE_WITH_TIMEOUT(service.telemetryData()->statusText(), QString::fromLatin1(kEndMark),
                                  nimbrel::test::kStateWaitMs);
        // Nothing is lost on TCP: all of it, and nothing but it, is taken in. The kernel may
        // drop datagrams that wait too long; none is made up.
        if (tcp)
            QTRY_COMPARE_WITH_TIMEOUT(service.receivedByteCount(), peer.bytesSent(), nimbrel::test::kStateWaitMs);
        else
            QVERIFY(service.receivedByteCount() <= peer.bytesSent());
        qInfo("%lld messages, %lld of %lld bytes taken in; longest work between ticks %.1f ms, longest wall gap "
              "%lld ms; resident %lld KiB at the start, %lld KiB at the peak",
              static_cast<long long>(peer.messagesSent()), static_cast<long long>(service.receivedByteCount()),
              static_cast<long long>(peer.bytesSent()), loop.longestWorkMs(),
              static_cast<long long>(loop.longestWallMs()), static_cast<long long>(loop.startKib()),
              static_cast<long long>(loop.peakKib()));
        QVERIFY2(loop.longestWorkMs() < 200, qPrintable(QString::number(loop.longestWorkMs())));
        QVERIFY(loop.peakKib() - loop.startKib() < 128 * 1024);
        QVERIFY(service.telemetryData()->statusMessages().size() <= TelemetryData::kStatusMessageLimit);
    }

    // Status texts at 2000 a second reach the open dialog: the last of them is its last row.
    void theOpenDialogShowsTheLatestText()
    {
        FloodedStation flooded;
        FloodPeer peer(FloodPeer::Transport::tcp, {flood::marker("Flood starts"), flood::statusTexts(2000, 500)});
        QVERIFY(flooded.connectTo(peer, FloodPeer::Transport::tcp));
        peer.start();
        QTRY_VERIFY_WITH_TIMEOUT(peer.isFinished(), nimbrel::test::kStateWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(flooded.station.service->receivedByteCount(), peer.bytesSent(),
                                  nimbrel::test::kStateWaitMs);
        const QString last = flooded.station.service->telemetryData()->statusText();
        QVERIFY(last.startsWith(QStringLiteral("Flood text ")));
        QTRY_COMPARE(flooded.messages.messages()->rows().last().value("text").toString(), last);
        QCOMPARE(flooded.messages.messages()->count(), TelemetryData::kStatusMessageLimit);
    }
};

NIMBREL_TEST_CLASS(TestFlood)
#include "tst_flood.moc"
