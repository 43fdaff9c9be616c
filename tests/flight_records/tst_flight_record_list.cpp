#include "message_log.h"
#include "recorder_rig.h"
#include "test_suite.h"

#include <QSignalSpy>

namespace {

// `count` stored flights of a minute each, one an hour; "flight 0" is the oldest.
void storeFlights(RecorderRig &rig, int count, int first = 0)
{
    for (int i = first; i < first + count; ++i) {
        const QString id = QStringLiteral("flight %1").arg(i);
        const QDateTime start = rig.now.addSecs(3600 * i);
        QVERIFY(rig.database->createFlightRecord(id, start));
        rig.database->updateFlightMetadata(id, start.addSecs(60), 60, 100 + i, 50, 1000);
    }
    QVERIFY(rig.database->flush());
}

QStringList idsOf(const FlightRecordSummaryList &records)
{
    QStringList ids;
    for (const FlightRecordSummary &record : records)
        ids << record.id;
    return ids;
}

// The ids of flights `from` down to `to`, newest first.
QStringList flightsDownFrom(int from, int to)
{
    QStringList ids;
    for (int i = from; i >= to; --i)
        ids << QStringLiteral("flight %1").arg(i);
    return ids;
}

} // namespace

class TestFlightRecordList : public QObject
{
    Q_OBJECT

private slots:
    // Twenty at a time, newest first, until the store has no more.
    void pagesOfTwenty_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("pageSizes"); // the list's growth, page by page
        QTest::newRow("none") << 0 << QList<int>{0};
        QTest::newRow("20") << 20 << QList<int>{20};
        QTest::newRow("21") << 21 << QList<int>{20, 1};
        QTest::newRow("45") << 45 << QList<int>{20, 20, 5};
    }
    void pagesOfTwenty()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, pageSizes);
        RecorderRig rig;
        storeFlights(rig, stored);
        QVERIFY(rig.recorder->loadFlightRecordsPage(0));
        int listed = pageSizes.at(0);
        QCOMPARE(rig.recorder->records().size(), listed);
        for (qsizetype page = 1; page < pageSizes.size(); ++page) {
            QVERIFY(rig.recorder->hasMore());
            QVERIFY(rig.recorder->loadNextPage());
            listed += pageSizes.at(page);
            QCOMPARE(rig.recorder->records().size(), listed);
            QCOMPARE(rig.recorder->currentPage(), page);
        }
        QVERIFY(!rig.recorder->hasMore());
        QCOMPARE(idsOf(rig.recorder->records()), flightsDownFrom(stored - 1, 0));
        if (stored > 0) {
            const FlightRecordSummary newest = rig.recorder->records().constFirst();
            QCOMPARE(newest.startTime, rig.now.addSecs(3600 * (stored - 1)));
            QCOMPARE(newest.durationSeconds, 60);
            QCOMPARE(newest.maxAltitude, 100.0 + stored - 1);
        }
    }

    // A page past the end says there is no more and leaves the list alone; with no more,
    // the next page does not ask the store.
    void pastTheEnd()
    {
        RecorderRig rig;
        storeFlights(rig, 21);
        QVERIFY(rig.recorder->loadFlightRecordsPage(0));
        QVERIFY(rig.recorder->hasMore());
        QSignalSpy changes(rig.recorder, &FlightRecordService::recordsChanged);
        QVERIFY(rig.recorder->loadFlightRecordsPage(5));
        QVERIFY(!rig.recorder->hasMore());
        QCOMPARE(rig.recorder->records().size(), 20);
        QCOMPARE(changes.count(), 0);

        storeFlights(rig, 1, -1); // older than all: it would come next
        QVERIFY(rig.recorder->loadNextPage());
        QCOMPARE(rig.recorder->records().size(), 20);
        QCOMPARE(changes.count(), 0);
        QVERIFY(rig.recorder->reloadRecords());
        QVERIFY(rig.recorder->hasMore());
        QCOMPARE(changes.count(), 1); // page 0 replaces the list in one change
    }

    // Deletions and closed recordings between two pages: the next page neither skips a
    // stored record nor lists one twice.
    void nextPageAfterTheListChanged()
    {
        RecorderRig rig;
        storeFlights(rig, 45);
        QVERIFY(rig.recorder->loadFlightRecordsPage(0));
        QVERIFY(rig.recorder->deleteFlightRecord(QStringLiteral("flight 40")));
        QVERIFY(rig.recorder->deleteFlightRecord(QStringLiteral("flight 30")));
        QVERIFY(rig.recorder->loadNextPage());
        QStringList expected = flightsDownFrom(44, 0);
        expected.removeAll(QStringLiteral("flight 40"));
        expected.removeAll(QStringLiteral("flight 30"));
        QCOMPARE(idsOf(rig.recorder->records()), expected.mid(0, 40));

        // Two flights recorded now go on top and push the store's pages down.
        rig.now = rig.now.addDays(30);
        const QString first = rig.recordFlight({QGeoCoordinate(47.5, 8.5), QGeoCoordinate(47.6, 8.6)});
        const QString second = rig.recordFlight({QGeoCoordinate(47.5, 8.5), QGeoCoordinate(47.6, 8.6)});
        QVERIFY(rig.recorder->loadNextPage());
        QVERIFY(!rig.recorder->hasMore());
        QCOMPARE(idsOf(rig.recorder->records()), QStringList({second, first}) + expected);
    }

    // Deleting removes the record, its samples and its entry; the others stay.
    void deleteRecord()
    {
        RecorderRig rig;
        const QString kept = rig.recordFlight({QGeoCoordinate(47.5, 8.5), QGeoCoordinate(47.6, 8.6)});
        const QString gone = rig.recordFlight({QGeoCoordinate(47.5, 8.5), QGeoCoordinate(47.6, 8.6)});
        QVERIFY(rig.recorder->reloadRecords());
        QSignalSpy changes(rig.recorder, &FlightRecordService::recordsChanged);
        QVERIFY(rig.recorder->deleteFlightRecord(gone));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(idsOf(rig.recorder->records()), QStringList{kept});
        QVERIFY(!rig.recorder->loadFullRecord(gone));
        QCOMPARE(rig.recorder->loadFullRecord(kept)->points.size(), 2);
    }

    // One record in full for playback; an unknown id is none without a complaint.
    void loadFullRecord()
    {
        RecorderRig rig;
        const QString id = rig.recordFlight({QGeoCoordinate(47.5, 8.5), QGeoCoordinate(47.6, 8.6),
                                             QGeoCoordinate(47.7, 8.7)});
        MessageLog log("nimbrel.console");
        const std::optional<FlightRecord> record = rig.recorder->loadFullRecord(id);
        QVERIFY(record);
        QCOMPARE(record->id, id);
        QCOMPARE(record->durationSeconds, 3);
        QCOMPARE(record->points.size(), 3);
        QCOMPARE(record->points.at(2).position, QGeoCoordinate(47.7, 8.7));
        QVERIFY(!rig.recorder->loadFullRecord(QStringLiteral("unknown")));
        QVERIFY(log.messages().isEmpty());
    }
};

NIMBREL_TEST_CLASS(TestFlightRecordList)
#include "tst_flight_record_list.moc"
