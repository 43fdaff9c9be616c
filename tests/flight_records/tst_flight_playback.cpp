/*
 * Drives the flight playback page and its controller through Qt Test: each slot stores samples
 * through a PlaybackPage fixture, opens the record by id, and checks routing, the side panel's
 * values, tones and units, playback timing, seeking, the map camera and the panel's drag and dock
 * geometry. Playback time comes from a manual animation clock that the test advances by hand, so
 * the expected indices follow from the milliseconds advanced times the speed. Data-driven slots
 * pair a _data table with a slot that fetches its columns. The panel and tone slots use a
 * controller with no record and no parent, or its static functions, away from any page.
 */
#include "map_camera_controller.h"
#include "slippy_map.h"
#include "message_log.h"
#include "playback_page.h"
#include "raw_store.h"
#include "telemetry_data.h"
#include "test_suite.h"
#include "translator.h"

#include <QPointer>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

using Tone = FlightPlaybackController::Tone;

} // namespace

// Each private slot is a test case; a slot ending in _data fills the rows that the slot of the
// same name without the suffix reads with QFETCH or QTEST, and that slot runs once per row.
class TestFlightPlayback : public QObject
{
    Q_OBJECT

private slots:
    // What the page does with what its argument finds.
    void loading_data()
    {
        // stored picks the sample count given to storeFlight: 50 for samples and 0 otherwise, so
        // empty and none both store a record without samples.
        QTest::addColumn<QString>("stored");  // "samples", "empty" or "none"
        QTest::addColumn<QVariant>("argument");
        // stays is whether the route remains on the playback page; map is whether the map, rather
        // than the no-data view, shows.
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("map");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("a record with samples") << "samples" << QVariant(QStringLiteral("flight")) << true << true
                                               << QStringList();
        QTest::newRow("a record without samples") << "empty" << QVariant(QStringLiteral("flight")) << true << false
                                                  << QStringList();
        // An id that names no stored record sends the page back to the list without a toast, while
        // a missing or non-text argument does so with the failure toast.
        QTest::newRow("an unknown id") << "samples" << QVariant(QStringLiteral("other")) << false << false
                                       << QStringList();
        QTest::newRow("no argument") << "samples" << QVariant() << false << false
                                     << QStringList{QStringLiteral("Failed to load flight record")};
        QTest::newRow("an argument that is not text") << "samples" << QVariant(42) << false << false
                                                      << QStringList{QStringLiteral("Failed to load flight record")};
    }
    void loading()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, argument);
        QFETCH(bool, stays);
        QFETCH(bool, map);
        QFETCH(QStringList, toasts);
        PlaybackPage page;
        // storeFlight returns the id flight here, which each row's argument either matches or not.
        QCOMPARE(page.storeFlight(stored == QLatin1String("samples") ? 50 : 0), QStringLiteral("flight"));
        QVERIFY(page.open(argument));
        // Polled with QTRY, so a route change made later in the event loop still counts.
        QTRY_COMPARE(page.route(), stays ? QStringLiteral("/flight_playback") : QStringLiteral("/flight_records"));
        QCOMPARE(page.records.toastMessages(), toasts);
        if (!stays)
            return;
        FlightPlaybackController *playback = page.controller();
        QVERIFY(!playback->isLoading());
        QVERIFY(playback->hasRecord());
        QCOMPARE(page.shows(QStringLiteral("playbackNoData")), !map);
        QTRY_COMPARE(page.shows(QStringLiteral("playbackMap")), map);
        if (!map) {
            // A record without samples still opens: the time reads 0:00 and toggling playback does
            // not start it.
            QVERIFY(page.records.rig.env.visibleTexts().contains(QStringLiteral("No Track Data")));
            QCOMPARE(playback->formatCurrentTime(), QStringLiteral("0:00"));
            playback->togglePlayback();
            QVERIFY(!playback->isPlaying());
            return;
        }
        // The first sample shows; home and the map's centre are where it was taken.
        QCOMPARE(playback->trackPoints()->count(), 50);
        QCOMPARE(playback->currentIndex(), 0);
        QCOMPARE(playback->currentPosition(), QGeoCoordinate(47.5, 8.5));
        QCOMPARE(playback->homePosition(), QGeoCoordinate(47.5, 8.5));
        QCOMPARE(playback->mapCenter(), QGeoCoordinate(47.5, 8.5));
        // 50 samples 100 ms apart span 4900 ms, which the time format truncates to whole seconds:
        // 0:04.
        QCOMPARE(playback->totalTimeText(), QStringLiteral("0:04"));
        QCOMPARE(page.item(QStringLiteral("totalTime"))->property("text").toString(), QStringLiteral("0:04"));
        // Ready, the map moves to the first sample at zoom 16 (or the source's closest).
        QTRY_VERIFY(playback->isMapReady());
        const auto camera = playback->mapController()->camera();
        QVERIFY(camera);
        QCOMPARE(camera->zoom,
                 std::min(FlightPlaybackController::readyZoom, playback->mapController()->view()->maxZoom()));
        QVERIFY(std::abs(camera->center().latitude() - 47.5) < 1e-9);
    }

    // The side panel: the record's statistics and the current sample's values, in units.
    void panelShowsTheSample()
    {
        PlaybackPage page;
        // Two samples 75 s apart: the first only sets the start, and the second carries every
        // value the panel reads, chosen to show rounding, NaN and tone thresholds.
        QList<FlightDataPoint> points(2);
        points[0].timestamp = page.rig().now;
        points[0].position = QGeoCoordinate(47.5, 8.5);
        points[1] = points[0];
        points[1].timestamp = page.rig().now.addSecs(75);
        points[1].position = QGeoCoordinate(47.123456789, 8.987654321);
        points[1].absoluteAltitude = 612.25;
        points[1].groundSpeed = 64.44;
        points[1].airSpeed = std::numeric_limits<double>::quiet_NaN();
        points[1].heading = 271.6;
        points[1].batteryVoltage = 15.456;
        points[1].batteryLevel = 18;
        points[1].satelliteCount = 8;
        points[1].rssi = 96;
        points[1].linkQuality = 50;
        points[1].armed = true;
        page.storeSamples(QStringLiteral("mine"), points);
        // The metadata gives the end time, 75 s, and then 120.26, 72.25 and 1234.56, which the
        // asserts below read back as max altitude, max speed and distance.
        page.rig().database->updateFlightMetadata(QStringLiteral("mine"), points[1].timestamp, 75, 120.26, 72.25,
                                                   1234.56);
        QVERIFY(page.open(QStringLiteral("mine")));
        FlightPlaybackController *playback = page.controller();
        // Record statistics show before any seek, each rounded to one decimal: 1234.56 becomes
        // 1234.6 m and 72.25 becomes 72.3 km/h.
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.flight_distance")), QStringLiteral("1234.6 m"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.max_altitude")), QStringLiteral("120.3 m"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.max_speed")), QStringLiteral("72.3 km/h"));
        // seekTo(1) moves to the end, the second sample, so flight time reads 1:15 from the 75 s
        // gap.
        playback->seekTo(1);
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.flight_time")), QStringLiteral("1:15"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.altitude")), QStringLiteral("612.3 m"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.ground_speed")), QStringLiteral("64.4 km/h"));
        // Air speed was stored as NaN, so it shows as --.
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.air_speed")), QStringLiteral("--"));
        // Heading rounds to whole degrees, so 271.6 gives 272°; the coordinates below keep six
        // decimals, so 47.123456789 gives 47.123457.
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.heading")), QStringLiteral("272°"));
        // Voltage keeps two decimals: 15.456 gives 15.46 V.
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.battery_voltage")), QStringLiteral("15.46 V"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.battery_remaining")), QStringLiteral("18%"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("rssi")), QStringLiteral("96%"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.arm_state")), QStringLiteral("Armed"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.latitude")), QStringLiteral("47.123457"));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.longitude")), QStringLiteral("8.987654"));
        QCOMPARE(page.item(QStringLiteral("currentTime"))->property("text").toString(), QStringLiteral("1:15"));
        const auto colorOf = [&](const char *key) {
            QQuickItem *item = page.item(QStringLiteral("dataItem_") + QLatin1String(key));
            return item->findChild<QQuickItem *>(QStringLiteral("dataValue"))->property("color").value<QColor>();
        };
        // Battery 18 is at most 20, so error; 8 satellites lie in 6 to 10, so middle; rssi 96
        // gives primary; link quality 50 is at most 50, so error.
        QCOMPARE(colorOf("flight.playback.battery_remaining"), FlightPlaybackController::colorOf(Tone::error));
        QCOMPARE(colorOf("flight.playback.battery_voltage"), FlightPlaybackController::colorOf(Tone::error));
        QCOMPARE(colorOf("flight.playback.satellite_count"), FlightPlaybackController::colorOf(Tone::middle));
        QCOMPARE(colorOf("rssi"), FlightPlaybackController::colorOf(Tone::primary));
        QCOMPARE(colorOf("flight.playback.link_quality"), FlightPlaybackController::colorOf(Tone::error));

        // Switching the translator's locale retranslates shown values and labels without reopening
        // the page.
        nimbrel::Translator::instance().setLocale(QLocale(QStringLiteral("zh_CN")));
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.arm_state")), QStringLiteral("已解锁"));
        QVERIFY(page.records.rig.env.visibleTexts().contains(QStringLiteral("实时数据")));
    }

    // A record made from a flight under way begins before the aircraft's first HEARTBEAT:
    // its arm state is unknown until a sample carries the mode.
    void armStateIsUnknownUntilTheAircraftTellsIt()
    {
        PlaybackPage page;
        QList<FlightDataPoint> points(3);
        // Each tuple is a flight mode and an armed flag; the first sample has the unknown mode, so
        // its false flag is not read as disarmed.
        const std::tuple<QString, bool> states[] = {
            {TelemetryData::unknownText(), false}, {QStringLiteral("Auto"), true}, {QStringLiteral("Manual"), false}};
        for (qsizetype i = 0; i < points.size(); ++i) {
            points[i].timestamp = page.rig().now.addSecs(i);
            points[i].position = QGeoCoordinate(47.5, 8.5 + 1e-4 * double(i));
            std::tie(points[i].flightMode, points[i].armed) = states[i];
        }
        page.storeSamples(QStringLiteral("joined"), points);
        QVERIFY(page.open(QStringLiteral("joined")));
        const QString key = QStringLiteral("flight.playback.arm_state");
        QTRY_COMPARE(page.dataValue(key), QStringLiteral("--"));
        // Three samples a second apart span 2000 ms; 0.5 is 1000 ms, the second sample, the first
        // with a known mode.
        page.controller()->seekTo(0.5);
        QTRY_COMPARE(page.dataValue(key), QStringLiteral("Armed"));
        page.controller()->seekTo(1);
        QTRY_COMPARE(page.dataValue(key), QStringLiteral("Disarmed"));
        // Seeking back to the first sample shows -- again, so the arm state comes from the current
        // sample and is not kept from a later one.
        page.controller()->seekTo(0);
        QTRY_COMPARE(page.dataValue(key), QStringLiteral("--"));
    }

    // A stored value outside what its field can be (a damaged store) shows as no value, as
    // NaN does; the other values of the sample show as they are.
    void impossibleStoredValuesShowAsNoValue_data()
    {
        // column is written unquoted into the UPDATE below, so it must name a column of
        // flight_data_points.
        QTest::addColumn<QString>("column"); // of the stored sample
        QTest::addColumn<double>("stored");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ground speed -1e7") << "ground_speed" << -1e7
                                           << QStringList{"flight.playback.ground_speed"} << "--";
        QTest::newRow("air speed 1e9") << "air_speed" << 1e9 << QStringList{"flight.playback.air_speed"} << "--";
        QTest::newRow("satellites -5") << "satellite_count" << -5.0
                                       << QStringList{"flight.playback.satellite_count"} << "--";
        // A bad latitude or longitude blanks both coordinates, not just the one that is out of
        // range.
        QTest::newRow("latitude 999") << "latitude" << 999.0
                                      << QStringList{"flight.playback.latitude", "flight.playback.longitude"} << "--";
        QTest::newRow("longitude -200") << "longitude" << -200.0
                                        << QStringList{"flight.playback.latitude", "flight.playback.longitude"}
                                        << "--";
        QTest::newRow("heading INT16_MIN") << "heading" << -32768.0 << QStringList{"flight.playback.heading"} << "--";
        QTest::newRow("altitude INT32_MAX / 1000") << "absolute_altitude" << 2147483.647
                                                   << QStringList{"flight.playback.altitude"} << "--";
        QTest::newRow("current INT16_MIN / 100") << "current" << -327.68
                                                 << QStringList{"flight.playback.battery_current"} << "--";
        // The last two rows are controls: in-range values, a negative current included, show as
        // readings.
        QTest::newRow("satellites 8 is a reading") << "satellite_count" << 8.0
                                                   << QStringList{"flight.playback.satellite_count"} << "8";
        QTest::newRow("current -100 A is a reading") << "current" << -100.0
                                                     << QStringList{"flight.playback.battery_current"} << "-100.00 A";
    }
    void impossibleStoredValuesShowAsNoValue()
    {
        QFETCH(QString, column);
        QFETCH(double, stored);
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        PlaybackPage page;
        QList<FlightDataPoint> points(2);
        // Both samples start in range, with 12 satellites, ground speed 60 and heading 90, so only
        // the overwritten column differs.
        for (int i = 0; i < 2; ++i) {
            points[i].timestamp = page.rig().now.addSecs(i);
            points[i].position = QGeoCoordinate(47.5, 8.5);
            points[i].satelliteCount = 12;
            points[i].groundSpeed = 60;
            points[i].heading = 90;
        }
        page.storeSamples(QStringLiteral("damaged"), points);
        {
            // The block scopes raw to the single UPDATE, so it is gone before the page opens the
            // record.
            RawStore raw(DatabaseService::databasePath());
            // Only the row with the highest seq, the last stored sample, changes; 'g' with 17
            // digits writes the double at full precision, so a value such as 2147483.647 lands as
            // given.
            QVERIFY(raw.exec(QStringLiteral("UPDATE flight_data_points SET %1 = %2 WHERE seq = (SELECT max(seq) FROM "
                                            "flight_data_points)")
                                 .arg(column, QString::number(stored, 'g', 17))));
        }
        QVERIFY(page.open(QStringLiteral("damaged")));
        // seekTo(1) shows that last, damaged sample; flight time 0:01 confirms the seek landed
        // before the rows are checked.
        page.controller()->seekTo(1);
        QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.flight_time")), QStringLiteral("0:01"));
        // The panel's rows follow the sample in turns of their own.
        for (const QString &key : keys)
            QTRY_COMPARE(page.dataValue(key), shown);
        // Heading shows that the rest of the sample still reads normally, which it can't when
        // heading is the damaged column.
        if (column != QLatin1String("heading"))
            QTRY_COMPARE(page.dataValue(QStringLiteral("flight.playback.heading")), QStringLiteral("90°"));
    }

    // Playing moves the playback time by the clock's time times the speed, and shows the
    // last sample at or before it (10 samples a second).
    void playsAtEachSpeed_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("playedMs");
        QTest::addColumn<int>("index");
        // At 10 samples a second the index is playedMs times speed over 100: x0.5 for 1000 ms is
        // 500 ms, index 5; x8 for 3000 ms is 24000 ms, index 240.
        QTest::newRow("x0.5") << 0.5 << 1000 << 5;
        QTest::newRow("x1") << 1.0 << 1000 << 10;
        // 1050 ms lies between samples 10 and 11, and the earlier one shows.
        QTest::newRow("x1, between two samples") << 1.0 << 1050 << 10;
        QTest::newRow("x2") << 2.0 << 1000 << 20;
        QTest::newRow("x4") << 4.0 << 2000 << 80;
        QTest::newRow("x8") << 8.0 << 3000 << 240;
    }
    void playsAtEachSpeed()
    {
        QFETCH(double, speed);
        QFETCH(int, playedMs);
        QFETCH(int, index);
        PlaybackPage page;
        // 600 samples, so the last index is 599, which the progress check divides by.
        page.storeFlight(600);
        QVERIFY(page.open(QStringLiteral("flight")));
        FlightPlaybackController *playback = page.controller();
        playback->setPlaybackSpeed(speed);
        QCOMPARE(playback->playbackSpeed(), speed);
        playback->togglePlayback();
        QVERIFY(playback->isPlaying());
        page.clock.advance(playedMs);
        QCOMPARE(playback->currentIndex(), index);
        // The fixture's track climbs 1e-4 degrees of latitude and 1 of relative altitude per
        // sample, so both follow the index.
        QCOMPARE(playback->currentPosition().latitude(), 47.5 + 1e-4 * index);
        QCOMPARE(playback->relativeAltitude(), double(index));
        QCOMPARE(playback->progress(), index / 599.0);
        // After pausing, another second of clock time leaves the index where it was.
        playback->togglePlayback();
        page.clock.advance(1000);
        QCOMPARE(playback->currentIndex(), index); // paused
    }

    // At the end playback stops at the last sample; play from there starts at the first.
    void theEnd()
    {
        PlaybackPage page;
        page.storeFlight(30, 1000); // 29 s
        QVERIFY(page.open(QStringLiteral("flight")));
        FlightPlaybackController *playback = page.controller();
        playback->setPlaybackSpeed(8.0);
        playback->togglePlayback();
        // At x8, 3600 ms is 28800 ms of flight: sample 28 of samples 1000 ms apart.
        page.clock.advance(3600);
        QCOMPARE(playback->currentIndex(), 28);
        // 100 ms more reaches 29600 ms, past the last sample at 29000: playback clamps to index
        // 29, stops and lets the clock's frames go.
        page.clock.advance(100);
        QCOMPARE(playback->currentIndex(), 29);
        QVERIFY(!playback->isPlaying());
        QVERIFY(!page.clock.framesHeld());
        QCOMPARE(playback->formatCurrentTime(), QStringLiteral("0:29"));
        QCOMPARE(playback->progress(), 1.0);
        // Play from the end restarts at index 0; a second at x8 is 8000 ms, index 8.
        playback->togglePlayback();
        QVERIFY(playback->isPlaying());
        QCOMPARE(playback->currentIndex(), 0);
        page.clock.advance(1000);
        QCOMPARE(playback->currentIndex(), 8);
    }

    // Seeking lands on the last sample at or before the time chosen (one a second, with a
    // clock set back by 3 s at sample 20: the time holds there).
    void seeks_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("time");
        QTest::newRow("start") << 0.0 << 0 << "0:00";
        // 999.5 ms is half a millisecond short of sample 1 at 1000 ms, so it stays on 0; 1000.5 ms
        // reaches it.
        QTest::newRow("just before the second sample") << 999.5 / 36000 << 0 << "0:00";
        QTest::newRow("the second sample") << 1000.5 / 36000 << 1 << "0:01";
        QTest::newRow("a quarter") << 0.25 << 9 << "0:09";
        QTest::newRow("the middle") << 0.5 << 18 << "0:18";
        // Samples 20 and 21 are held at 19 s with sample 22, so 19000.5 ms finds 22 as the last
        // sample at or before it, while 18000 ms in the middle row still finds 18.
        QTest::newRow("where the clock went back") << 19000.5 / 36000 << 22 << "0:19";
        QTest::newRow("the end") << 1.0 << 39 << "0:36";
        // Fractions outside 0 to 1 clamp: below gives sample 0 and above gives sample 39 at 0:36.
        QTest::newRow("before the start") << -0.5 << 0 << "0:00";
        QTest::newRow("past the end") << 7.0 << 39 << "0:36";
    }
    void seeks()
    {
        QFETCH(double, fraction);
        QFETCH(int, index);
        QFETCH(QString, time);
        PlaybackPage page;
        QList<FlightDataPoint> points;
        // Samples 0 to 19 are at 0 to 19 s; samples 20 and 21 read 17 and 18 s, earlier than
        // sample 19, and sample 39 reads 36 s, the duration checked below.
        for (int i = 0; i < 40; ++i) {
            FlightDataPoint point;
            point.timestamp = page.rig().now.addSecs(i < 20 ? i : i - 3);
            point.position = QGeoCoordinate(47.5 + 1e-4 * i, 8.5);
            points.append(point);
        }
        page.storeSamples(QStringLiteral("set back"), points);
        QVERIFY(page.open(QStringLiteral("set back")));
        FlightPlaybackController *playback = page.controller();
        QCOMPARE(playback->timeline().durationMs(), 36000);
        // Seeking to the middle first makes each row move the index, so a row expecting 0 tests a
        // seek back rather than the opening state.
        playback->seekTo(0.5);
        playback->seekTo(fraction);
        QCOMPARE(playback->currentIndex(), index);
        QCOMPARE(playback->formatCurrentTime(), time);
        // A NaN fraction is ignored: the index stays where the row's seek left it.
        playback->seekTo(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(playback->currentIndex(), index);
    }

    // A speed change while playing pauses where it is; resuming plays at the new speed.
    // A speed that is not offered changes nothing.
    void speedChanges()
    {
        PlaybackPage page;
        page.storeFlight(600);
        QVERIFY(page.open(QStringLiteral("flight")));
        FlightPlaybackController *playback = page.controller();
        playback->togglePlayback();
        page.clock.advance(1000);
        QCOMPARE(playback->currentIndex(), 10);
        // 3.0 is not an offered speed, so the speed stays 1.0 and playback goes on.
        playback->setPlaybackSpeed(3.0);
        QCOMPARE(playback->playbackSpeed(), 1.0);
        QVERIFY(playback->isPlaying());
        // 4.0 is offered: the speed changes and playback pauses at index 10.
        playback->setPlaybackSpeed(4.0);
        QCOMPARE(playback->playbackSpeed(), 4.0);
        QVERIFY(!playback->isPlaying());
        QCOMPARE(playback->currentIndex(), 10);
        page.clock.advance(500);
        QCOMPARE(playback->currentIndex(), 10);
        // Resumed at x4, 500 ms of clock is 2000 ms of flight, 20 samples, from 10 to 30.
        playback->togglePlayback();
        page.clock.advance(500);
        QCOMPARE(playback->currentIndex(), 30);
        QCOMPARE(page.item(QStringLiteral("speedSelector"))->property("displayText").toString(),
                 QStringLiteral("x4.0"));
    }

    // While following, each step centres the camera on the aircraft at the zoom it has.
    void follows()
    {
        PlaybackPage page;
        page.storeFlight(600);
        QVERIFY(page.open(QStringLiteral("flight")));
        FlightPlaybackController *playback = page.controller();
        QTRY_VERIFY(playback->isMapReady());
        // The camera is moved off the track, to 47.6 at zoom 13.5, before playing.
        playback->mapController()->moveTo(QGeoCoordinate(47.6, 8.6), 13.5);
        playback->togglePlayback();
        page.clock.advance(500);
        // Without following, playing leaves the camera where it was put.
        QCOMPARE(playback->mapController()->camera()->center().latitude(), 47.6);
        playback->toggleFollowAircraft();
        QVERIFY(playback->isFollowingAircraft());
        page.clock.advance(500);
        auto camera = playback->mapController()->camera();
        // While following, the centre matches the aircraft and the zoom stays 13.5 rather than
        // going back to readyZoom.
        QVERIFY(std::abs(camera->center().latitude() - playback->currentPosition().latitude()) < 1e-9);
        QVERIFY(std::abs(camera->center().longitude() - 8.5) < 1e-9);
        QCOMPARE(camera->zoom, 13.5);
        playback->toggleFollowAircraft();
        page.clock.advance(500);
        // With following off, the camera stays on the last followed position while the aircraft's
        // latitude keeps growing, so the centre lies south of it.
        QVERIFY(playback->mapController()->camera()->center().latitude() < playback->currentPosition().latitude());
    }

    // The slider stands at the current time over the duration; moving it seeks.
    void slider()
    {
        PlaybackPage page;
        // 101 samples 1000 ms apart span 100 s, so fractions map to whole seconds.
        page.storeFlight(101, 1000); // 100 s
        QVERIFY(page.open(QStringLiteral("flight")));
        FlightPlaybackController *playback = page.controller();
        QQuickItem *slider = page.item(QStringLiteral("progressSlider"));
        QVERIFY(slider);
        playback->seekTo(0.25);
        QTRY_COMPARE(slider->property("value").toDouble(), 0.25);
        const QPointF at = slider->mapToScene(QPointF(slider->width() * 0.75, slider->height() / 2));
        QTest::mouseClick(page.records.window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        // Clicking at 75% of the slider's width seeks near index 75; the range 60 to 90 allows for
        // the slider's own geometry.
        QTRY_VERIFY(playback->currentIndex() > 60 && playback->currentIndex() < 90);
        playback->seekTo(0.1);
        QTRY_COMPARE(slider->property("value").toDouble(), 0.1);
    }

    // A drag step moves the panel's left edge, ignored past either dock, docking within
    // 160 px of one (the page is 1280 px wide: the right dock is at 980).
    void panelDrag_data()
    {
        // from is the first step given to updatePanelPosition on a new controller and dx the
        // second; the asserts show each step is added to the position, which starts at 0.
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("to");
        QTest::newRow("below zero") << 0.0 << -1.0 << 0.0;
        QTest::newRow("past the right dock") << 980.0 << 1.0 << 980.0;
        // A step whose result would pass either dock is dropped whole, not clamped: 500 + 600 =
        // 1100 leaves the panel at 500.
        QTest::newRow("far past the right dock") << 500.0 << 600.0 << 500.0;
        // The docking band is 160 px: 159 falls inside the left band and snaps to 0, while 160
        // stays; on the right, 980 - 820 = 160 stays and 821 snaps to 980.
        QTest::newRow("159 docks left") << 0.0 << 159.0 << 0.0;
        QTest::newRow("160 stays") << 0.0 << 160.0 << 160.0;
        QTest::newRow("in the middle") << 300.0 << 190.0 << 490.0;
        QTest::newRow("820 stays") << 500.0 << 320.0 << 820.0;
        QTest::newRow("821 docks right") << 500.0 << 321.0 << 980.0;
        QTest::newRow("back from the right dock") << 980.0 << -200.0 << 780.0;
    }
    void panelDrag()
    {
        QFETCH(double, from);
        QFETCH(double, dx);
        QFETCH(double, to);
        FlightPlaybackController playback{QVariant(), nullptr};
        // setViewWidth takes the page width and the panel width; the right dock is their
        // difference, 1280 - 300 = 980.
        playback.setViewWidth(1280, 300);
        QCOMPARE(playback.panelRightDock(), 980.0);
        playback.updatePanelPosition(from);
        QCOMPARE(playback.panelPosition(), from);
        playback.updatePanelPosition(dx);
        QCOMPARE(playback.panelPosition(), to);
        // The handle moves to the left once the panel is past half the page, 640.
        QCOMPARE(playback.handleOnLeft(), to > 640);
    }

    // On release the panel docks: a fast release towards its motion, a slow one on the
    // side of the middle where it lies, the middle itself docking left.
    void panelRelease_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("to");
        QTest::newRow("fast to the right from the left") << 200.0 << 201.0 << 980.0;
        QTest::newRow("fast to the left from the right") << 800.0 << -201.0 << 0.0;
        // A release must exceed 200 px/s to count as fast; at 200 the slow rule applies, and 200
        // lies left of the middle.
        QTest::newRow("200 px/s is slow") << 200.0 << 200.0 << 0.0;
        // The middle is half the right dock, 490; a slow release docks by the side it lies on,
        // whatever its direction.
        QTest::newRow("slow, right of the middle") << 491.0 << -100.0 << 980.0;
        QTest::newRow("slow, left of the middle") << 489.0 << 100.0 << 0.0;
        QTest::newRow("exactly the middle") << 490.0 << 0.0 << 0.0;
    }
    void panelRelease()
    {
        QFETCH(double, from);
        QFETCH(double, velocity);
        QFETCH(double, to);
        FlightPlaybackController playback{QVariant(), nullptr};
        playback.setViewWidth(1280, 300);
        playback.updatePanelPosition(from);
        QCOMPARE(playback.panelPosition(), from);
        playback.snapPanel(velocity);
        QCOMPARE(playback.panelPosition(), to);
        // After a release the handle is on the left at any position past 0, which here means only
        // the right dock.
        QCOMPARE(playback.handleOnLeft(), to > 0);
    }

    // A narrower or wider page keeps a docked panel docked and an undocked one within reach.
    void panelFollowsThePageWidth()
    {
        FlightPlaybackController playback{QVariant(), nullptr};
        playback.setViewWidth(1280, 300);
        // A fast release to the right docks at 980.
        playback.snapPanel(500);
        QCOMPARE(playback.panelPosition(), 980.0);
        // The right-docked panel tracks the new dock: 1920 - 300 = 1620, then 800 - 300 = 500.
        playback.setViewWidth(1920, 300);
        QCOMPARE(playback.panelPosition(), 1620.0);
        playback.setViewWidth(800, 300);
        QCOMPARE(playback.panelPosition(), 500.0);
        // A -250 step from 500 gives 250, at least 160 from either dock, so the panel stays
        // undocked.
        playback.updatePanelPosition(-250);
        QCOMPARE(playback.panelPosition(), 250.0);
        // At 500 px the dock is 200, and the panel at 250 is pulled back to it; at 200 px,
        // narrower than the panel, it rests at 0 with the handle on the right.
        playback.setViewWidth(500, 300);
        QCOMPARE(playback.panelPosition(), 200.0);
        playback.setViewWidth(200, 300);
        QCOMPARE(playback.panelPosition(), 0.0);
        QVERIFY(!playback.handleOnLeft());
    }

    // Dragging the panel's handle in the page moves the panel; the release docks it.
    void panelDraggedInThePage()
    {
        PlaybackPage page;
        page.storeFlight(20);
        QVERIFY(page.open(QStringLiteral("flight")));
        FlightPlaybackController *playback = page.controller();
        QQuickItem *handle = page.item(QStringLiteral("dragHandle"));
        QVERIFY(handle);
        QQuickWindow *window = page.records.window();
        // The press lands on the handle's centre in scene coordinates; the moves then go 400 px
        // right in 20 steps, 10 ms apart.
        const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        // Steps of 20 px leave the left dock: the drag goes on under it.
        for (int dx = 20; dx <= 400; dx += 20)
            QTest::mouseMove(window, start + QPoint(dx, 0), 10);
        QVERIFY(playback->panelPosition() > 300);
        // The release at 400 px docks the panel right; the handle then sits at x 0 of the panel
        // and the control bar narrows to the dock's width.
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(400, 0), 10);
        QCOMPARE(playback->panelPosition(), playback->panelRightDock());
        QVERIFY(playback->handleOnLeft());
        QTRY_COMPARE(page.item(QStringLiteral("sidePanel"))->x(), playback->panelRightDock());
        QCOMPARE(page.item(QStringLiteral("dragHandle"))->x(), 0.0);
        QTRY_COMPARE(page.item(QStringLiteral("controlBar"))->width(), playback->panelRightDock());
    }

    void valueTones_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("reading");
        QTest::addColumn<int>("tone");
        // The tone travels as an int, so the column needs no registered metatype; each row is
        // named from its value and reading, such as battery 50.
        const auto row = [](const char *value, double reading, Tone tone) {
            QTest::addRow("%s %g", value, reading) << QString::fromLatin1(value) << reading << int(tone);
        };
        // Each group walks two thresholds: battery above 50 is primary, 21 to 50 middle and 20 or
        // less error; satellites above 10, 6 to 10, 5 or less; link above 80, 51 to 80, 50 or
        // less.
        row("battery", 51, Tone::primary);
        row("battery", 50, Tone::middle);
        row("battery", 21, Tone::middle);
        row("battery", 20, Tone::error);
        row("satellites", 11, Tone::primary);
        row("satellites", 10, Tone::middle);
        row("satellites", 6, Tone::middle);
        row("satellites", 5, Tone::error);
        row("link", 81, Tone::primary);
        row("link", 80, Tone::middle);
        row("link", 51, Tone::middle);
        row("link", 50, Tone::error);
        // A NaN reading has no tone; satellites take an int, so they have no NaN row.
        row("link", qQNaN(), Tone::none);
        row("battery", qQNaN(), Tone::none);
    }
    void valueTones()
    {
        QFETCH(QString, value);
        QFETCH(double, reading);
        QFETCH(int, tone);
        // The value column picks which static tone function is checked; any value other than
        // battery or satellites goes to linkTone.
        const Tone found = value == QLatin1String("battery")      ? FlightPlaybackController::batteryTone(reading)
                           : value == QLatin1String("satellites") ? FlightPlaybackController::satelliteTone(int(reading))
                                                                  : FlightPlaybackController::linkTone(reading);
        QCOMPARE(int(found), tone);
    }

    void times_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0:00";
        // Milliseconds are truncated to whole seconds, so 999 reads 0:00 and 59900 reads 0:59.
        QTest::newRow("just under a second") << qint64(999) << "0:00";
        QTest::newRow("59.9 s") << qint64(59900) << "0:59";
        QTest::newRow("61 s") << qint64(61000) << "1:01";
        QTest::newRow("just under an hour") << qint64(3599000) << "59:59";
        // An hour or more adds an hours field and pads the minutes to two digits: 3725000 ms reads
        // 1:02:05.
        QTest::newRow("an hour") << qint64(3600000) << "1:00:00";
        QTest::newRow("1 h 2 min 5 s") << qint64(3725000) << "1:02:05";
        // A negative span, as from a clock set back, reads 0:00.
        QTest::newRow("a clock set back") << qint64(-5000) << "0:00";
    }
    void times()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(FlightPlaybackController::formatTime(ms), text);
    }

    // The list and the playback give a record one length: from the start of the recording
    // to its last sample, however late the first sample came.
    void theListAndThePlaybackAgreeOnTheDuration_data()
    {
        QTest::addColumn<int>("firstSampleMs"); // after the recording started
        QTest::addColumn<int>("samples");       // a second apart
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("played");
        QTest::newRow("sampled from the start") << 0 << 400 << "6min39s" << "6:39";
        // 142000 ms plus 60 more samples a second apart ends at 202000 ms, 3 min 22 s; in the next
        // row, 600 ms plus 2 s ends at 2600 ms, shown as 2 s in both places.
        QTest::newRow("the first fix came late") << 142000 << 61 << "3min22s" << "3:22";
        QTest::newRow("late by less than a second") << 600 << 3 << "2s" << "0:02";
    }
    void theListAndThePlaybackAgreeOnTheDuration()
    {
        QFETCH(int, firstSampleMs);
        QFETCH(int, samples);
        PlaybackPage page;
        const QDateTime start = page.rig().now;
        QList<FlightDataPoint> points;
        for (int i = 0; i < samples; ++i) {
            FlightDataPoint point;
            point.timestamp = start.addMSecs(firstSampleMs + qint64(i) * 1000);
            point.position = QGeoCoordinate(47.5 + 1e-4 * i, 8.5);
            points << point;
        }
        page.storeSamples(QStringLiteral("late"), points);
        // What the recorder writes after its last sample.
        const QDateTime end = points.constLast().timestamp;
        // The duration stored is whole seconds from the start to the last sample, truncated: 2600
        // ms gives 2.
        page.rig().database->updateFlightMetadata(QStringLiteral("late"), end, int(start.msecsTo(end) / 1000), 100, 50,
                                                  1000);
        // The flush is checked before opening, so the list is built from what was just written.
        QVERIFY(page.rig().database->flush());

        QVERIFY(page.open(QStringLiteral("late")));
        // QTEST compares with the row's column by name: the list card's infoDuration here and the
        // playback's total time below.
        QTEST(page.records.cardValue(0, QStringLiteral("infoDuration")), "listed");
        QTEST(page.controller()->totalTimeText(), "played");
        // The last sample's time equals the total, so playback time counts from the recording's
        // start, not from the first sample.
        page.controller()->seekTo(1.0);
        QCOMPARE(page.controller()->currentIndex(), samples - 1);
        QTEST(page.controller()->formatCurrentTime(), "played");
    }

    // Without a record nothing plays and the time reads 0:00.
    void withoutARecord()
    {
        TestEnvironment env;
        ManualAnimationClock clock;
        // A controller built with an empty argument and no parent has no record; setClock gives it
        // the manual clock so the test can check that no frames are held.
        FlightPlaybackController playback{QVariant(), nullptr};
        playback.setClock(&clock);
        playback.togglePlayback();
        QVERIFY(!playback.isPlaying());
        QVERIFY(!clock.framesHeld());
        QCOMPARE(playback.formatCurrentTime(), QStringLiteral("0:00"));
        playback.seekTo(0.5);
        // With no record the index is -1, and seeking doesn't change it; progress stays 0.
        QCOMPARE(playback.currentIndex(), -1);
        QCOMPARE(playback.progress(), 0.0);
    }

    // Leaving the page while it plays lets the clock's frames go.
    void leavingWhilePlaying()
    {
        PlaybackPage page;
        page.storeFlight(600);
        QVERIFY(page.open(QStringLiteral("flight")));
        // The QPointer turns null when the controller is deleted, which the test waits for after
        // the router goes back.
        QPointer<FlightPlaybackController> playback = page.controller();
        playback->togglePlayback();
        QVERIFY(page.clock.framesHeld());
        // Going back from a playing page must delete the controller and release the clock's
        // frames.
        QVERIFY(nimbrel::Router::instance()->back());
        QTRY_VERIFY(playback.isNull());
        QVERIFY(!page.clock.framesHeld());
    }
};

NIMBREL_TEST_CLASS(TestFlightPlayback)
#include "tst_flight_playback.moc"
