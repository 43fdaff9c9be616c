#include "flight_record_format.h"
#include "message_log.h"
#include "records_page.h"
#include "test_suite.h"
#include "translator.h"

namespace {

const QList<QGeoCoordinate> kShortTrack{QGeoCoordinate(47.5, 8.5), QGeoCoordinate(47.501, 8.5),
                                        QGeoCoordinate(47.502, 8.5)};

} // namespace

class TestFlightRecordsPage : public QObject
{
    Q_OBJECT

private slots:
    void durations_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 s") << "en_US" << 0 << "0s";
        QTest::newRow("59 s") << "en_US" << 59 << "59s";
        QTest::newRow("a minute") << "en_US" << 60 << "1min";
        QTest::newRow("61 s") << "en_US" << 61 << "1min1s";
        QTest::newRow("just under an hour") << "en_US" << 3599 << "59min59s";
        QTest::newRow("an hour") << "en_US" << 3600 << "1h";
        QTest::newRow("an hour and a minute") << "en_US" << 3660 << "1h1min";
        QTest::newRow("seconds dropped from an hour on") << "en_US" << 3725 << "1h2min";
        QTest::newRow("a day") << "en_US" << 86400 << "24h";
        QTest::newRow("a clock set back") << "en_US" << -5 << "0s";
        QTest::newRow("zh 0 s") << "zh_CN" << 0 << "0秒";
        QTest::newRow("zh 61 s") << "zh_CN" << 61 << "1分钟1秒";
        QTest::newRow("zh 3725 s") << "zh_CN" << 3725 << "1小时2分钟";
    }
    void durations()
    {
        QFETCH(QString, locale);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        TestEnvironment env;
        env.useLocale(locale);
        QCOMPARE(FlightRecordFormat::duration(seconds), text);
    }

    void distances_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "0.0m";
        QTest::newRow("999 m") << 999.0 << "999.0m";
        QTest::newRow("a kilometre") << 1000.0 << "1.00km";
        QTest::newRow("1500 m") << 1500.0 << "1.50km";
        QTest::newRow("rounded to the metre's tenth") << 12.34 << "12.3m";
        QTest::newRow("far") << 123456.0 << "123.46km";
    }
    void distances()
    {
        QFETCH(double, metres);
        QFETCH(QString, text);
        QCOMPARE(FlightRecordFormat::distance(metres), text);
    }

    // A card shows the flight's number, start and four statistics; the units of the
    // duration follow a change of language at once.
    void cardShowsTheFlight()
    {
        RecordsPage page;
        QVERIFY(page.rig.database->createFlightRecord(QStringLiteral("only"), page.rig.now));
        page.rig.database->updateFlightMetadata(QStringLiteral("only"), page.rig.now.addSecs(3725), 3725, 162.34,
                                                 71.25, 999.0);
        page.open();
        QCOMPARE(page.cardText(0, QStringLiteral("recordNumber")), QStringLiteral("#1"));
        QCOMPARE(page.cardText(0, QStringLiteral("recordStart")), QStringLiteral("2024-05-01 10:00:00"));
        QCOMPARE(page.cardValue(0, QStringLiteral("infoDuration")), QStringLiteral("1h2min"));
        QCOMPARE(page.cardValue(0, QStringLiteral("infoMaxAltitude")), QStringLiteral("162.3m"));
        QCOMPARE(page.cardValue(0, QStringLiteral("infoMaxSpeed")), QStringLiteral("71.3km/h"));
        QCOMPARE(page.cardValue(0, QStringLiteral("infoDistance")), QStringLiteral("999.0m"));
        QVERIFY(page.rig.env.visibleTexts().contains(QStringLiteral("Max Speed")));

        nimbrel::Translator::instance().setLocale(QLocale(QStringLiteral("zh_CN")));
        QTRY_COMPARE(page.cardValue(0, QStringLiteral("infoDuration")), QStringLiteral("1小时2分钟"));
        QVERIFY(page.rig.env.visibleTexts().contains(QStringLiteral("最大速度")));
    }

    // Twenty cards at a time until the store has no more; the footer says which.
    void pagesOfTwenty_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("cards"); // after the first load, then after each Load More
        QTest::newRow("none") << 0 << QList<int>{0};
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("exactly a page") << 20 << QList<int>{20};
        QTest::newRow("one more than a page") << 21 << QList<int>{20, 21};
        QTest::newRow("several pages") << 45 << QList<int>{20, 40, 45};
    }
    void pagesOfTwenty()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, cards);
        RecordsPage page;
        page.storeFlights(stored);
        page.open();
        QCOMPARE(page.cardCount(), cards.first());
        QCOMPARE(page.shows(QStringLiteral("recordsEmpty")), stored == 0);
        for (qsizetype i = 1; i < cards.size(); ++i) {
            QQuickItem *more = page.footer(QStringLiteral("loadMoreButton"));
            QVERIFY(more && more->isVisible());
            QCOMPARE(more->property("text").toString(), QStringLiteral("Load More"));
            const double scrolled = page.list()->property("contentY").toDouble();
            page.click(more);
            QTRY_COMPARE(page.cardCount(), cards.at(i));
            // The new cards come in below; the list stays where the operator was.
            QCOMPARE(page.list()->property("contentY").toDouble(), scrolled);
        }
        if (stored > 0) {
            QQuickItem *noMore = page.footer(QStringLiteral("noMoreRecords"));
            QVERIFY(noMore && noMore->isVisible());
            QCOMPARE(noMore->property("text").toString(), QStringLiteral("- No More Records -"));
            QVERIFY(!page.shows(QStringLiteral("loadMoreButton")));
            // Newest first, numbered by place: the last card is the oldest flight.
            QCOMPARE(page.cardText(stored - 1, QStringLiteral("recordNumber")), QStringLiteral("#%1").arg(stored));
            QCOMPARE(page.cardValue(stored - 1, QStringLiteral("infoMaxAltitude")), QStringLiteral("100.0m"));
            QCOMPARE(page.cardValue(0, QStringLiteral("infoMaxAltitude")),
                     QStringLiteral("%1.0m").arg(100 + stored - 1));
        } else {
            QVERIFY(!page.shows(QStringLiteral("noMoreRecords")));
            QVERIFY(page.rig.env.visibleTexts().contains(QStringLiteral("No Flight Records")));
        }
    }

    // A flight that closes while the page is open comes on top as #1 and moves the others
    // down; one already listed (it was refreshed in while recording) changes in place.
    void theListFollowsTheRecorder()
    {
        RecordsPage page;
        page.storeFlights(2);
        page.open();
        QCOMPARE(page.cardCount(), 2);
        const QString fresh = page.rig.recordFlight(kShortTrack);
        QTRY_COMPARE(page.cardCount(), 3);
        QCOMPARE(page.controller()->records().constFirst().id, fresh);
        QCOMPARE(page.cardText(0, QStringLiteral("recordNumber")), QStringLiteral("#1"));
        QCOMPARE(page.cardValue(0, QStringLiteral("infoDuration")), QStringLiteral("3s"));
        QCOMPARE(page.cardValue(1, QStringLiteral("infoMaxAltitude")), QStringLiteral("101.0m"));
        QCOMPARE(page.cardText(1, QStringLiteral("recordNumber")), QStringLiteral("#2"));

        page.rig.now = page.rig.now.addDays(1);
        page.rig.setConnected(true);
        const QString open = page.rig.recorder->currentFlight()->id;
        page.rig.advance(1s);
        page.rig.moveTo(47.5, 8.5);
        QVERIFY(page.controller()->refreshRecords());
        QCOMPARE(page.cardCount(), 4);
        QCOMPARE(page.controller()->records().constFirst().id, open);
        QPointer<QQuickItem> openCard = page.card(0);
        QVERIFY(openCard);
        QCOMPARE(page.cardValue(0, QStringLiteral("infoDuration")), QStringLiteral("1s"));
        for (int i = 0; i < 70; ++i) {
            page.rig.advance(1s);
            page.rig.moveTo(47.5 + 0.0001 * i, 8.5);
        }
        page.rig.setConnected(false);
        QCOMPARE(page.cardCount(), 4);
        QCOMPARE(page.card(0), openCard.data());
        QCOMPARE(page.cardValue(0, QStringLiteral("infoDuration")), QStringLiteral("1min11s"));
    }

    // The bin asks first; cancelling keeps the card, confirming deletes the flight from
    // the store and its card from the list. The last one leaves the empty view.
    void deleteAfterConfirming()
    {
        RecordsPage page;
        const QString older = page.rig.recordFlight(kShortTrack);
        page.rig.advance(1h);
        const QString newer = page.rig.recordFlight(kShortTrack);
        page.open();
        QCOMPARE(page.cardCount(), 2);

        page.click(page.cardPart(0, QStringLiteral("deleteButton")));
        QTRY_VERIFY(page.dialogShown());
        QCOMPARE(page.rig.env.findItem(QStringLiteral("deleteDialogStart"))->property("text").toString(),
                 QStringLiteral("2024-05-01 11:00:03"));
        QVERIFY(page.rig.env.visibleTexts().contains(QStringLiteral("Delete Record")));
        page.click(page.rig.env.findItem(QStringLiteral("deleteCancel")));
        QTRY_VERIFY(!page.dialogShown());
        QCOMPARE(page.cardCount(), 2);

        page.click(page.cardPart(0, QStringLiteral("deleteButton")));
        QTRY_VERIFY(page.dialogShown());
        page.click(page.rig.env.findItem(QStringLiteral("deleteConfirm")));
        QTRY_COMPARE(page.cardCount(), 1);
        QVERIFY(!page.rig.recorder->loadFullRecord(newer));
        QCOMPARE(page.controller()->records().constFirst().id, older);
        QCOMPARE(page.cardText(0, QStringLiteral("recordNumber")), QStringLiteral("#1"));

        QVERIFY(page.controller()->deleteRecord(older));
        QTRY_VERIFY(page.shows(QStringLiteral("recordsEmpty")));
        QCOMPARE(page.cardCount(), 0);
        QVERIFY(page.toasts.isEmpty());
    }

    // The flight being recorded is listed after a refresh, without a bin; deleting it is
    // refused with an error toast and the card stays. Once it has closed, it can go.
    void theFlightBeingRecordedIsKept()
    {
        RecordsPage page;
        page.rig.setConnected(true);
        const QString open = page.rig.recorder->currentFlight()->id;
        page.rig.advance(2s);
        page.rig.moveTo(47.5, 8.5);
        page.open();
        QCOMPARE(page.cardCount(), 1);
        QVERIFY(!page.cardPart(0, QStringLiteral("deleteButton"))->isVisible());
        QVERIFY(page.cardPart(0, QStringLiteral("recordingMark"))->isVisible());

        MessageLog log("nimbrel.console");
        QVERIFY(!page.controller()->deleteRecord(open));
        QCOMPARE(page.toastMessages(),
                 QStringList{QStringLiteral("Failed to delete the flight record: the flight is still being recorded")});
        QCOMPARE(log.startingWith(QStringLiteral("删除飞行记录失败: ")),
                 QStringList{QStringLiteral("删除飞行记录失败: the flight is still being recorded")});
        QCOMPARE(page.cardCount(), 1);
        QVERIFY(page.rig.recorder->loadFullRecord(open));
        page.rig.advance(1s);
        page.rig.moveTo(47.501, 8.5);
        QCOMPARE(page.rig.recorder->currentFlight()->lastPoint->position, QGeoCoordinate(47.501, 8.5));

        page.rig.setConnected(false);
        QTRY_VERIFY(page.cardPart(0, QStringLiteral("deleteButton"))->isVisible());
        QVERIFY(!page.cardPart(0, QStringLiteral("recordingMark"))->isVisible());
        QVERIFY(page.controller()->deleteRecord(open));
        QTRY_COMPARE(page.cardCount(), 0);
    }

    // A store that does not open: the page shows the empty view and says why; a deletion
    // fails with a toast and changes nothing.
    void storeThatDoesNotOpen()
    {
        RecordsPage page(RecorderRig::Start::later);
        page.rig.blockDataFolder();
        page.rig.start();
        page.open();
        QVERIFY(page.shows(QStringLiteral("recordsEmpty")));
        QVERIFY(!page.shows(QStringLiteral("recordsLoading")));
        QCOMPARE(page.toastMessages().size(), 1);
        QVERIFY(page.toastMessages().constFirst().startsWith(QStringLiteral("Failed to load the flight records: ")));

        QVERIFY(!page.controller()->deleteRecord(QStringLiteral("any")));
        QCOMPARE(page.toastMessages().size(), 2);
        QVERIFY(page.toastMessages().constLast().startsWith(QStringLiteral("Failed to delete the flight record: ")));
        QVERIFY(!page.controller()->refreshRecords());
        QCOMPARE(page.toastMessages().size(), 3);
        QVERIFY(page.shows(QStringLiteral("recordsEmpty")));
    }

    // A tap on a card opens the playback of its flight.
    void tapOpensThePlayback()
    {
        RecordsPage page;
        const QString first = page.rig.recordFlight(kShortTrack);
        page.rig.advance(1h);
        page.rig.recordFlight(kShortTrack);
        page.open();
        page.click(page.cardPart(1, QStringLiteral("recordStart")));
        QTRY_COMPARE(nimbrel::Router::instance()->current(), QStringLiteral("/flight_playback"));
        QCOMPARE(nimbrel::Router::instance()->argument(), QVariant(first));
    }

    // Reading the store again: the refresh button, F5, pulling the list down at its top
    // past the threshold by drag or by wheel. A short pull reads nothing.
    void refresh_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("button") << "button" << true;
        QTest::newRow("F5") << "F5" << true;
        QTest::newRow("pull by drag") << "drag" << true;
        QTest::newRow("short drag") << "short drag" << false;
        QTest::newRow("pull by wheel") << "wheel" << true;
        QTest::newRow("one wheel notch") << "notch" << false;
    }
    void refresh()
    {
        QFETCH(QString, way);
        QFETCH(bool, refreshed);
        RecordsPage page;
        page.storeFlights(3);
        page.open();
        page.storeFlights(1, 3); // newer than the listed ones, stored behind the page's back
        QCOMPARE(page.cardCount(), 3);

        QQuickWindow *window = page.window();
        QQuickItem *list = page.list();
        const QPoint top = list->mapToScene(QPointF(list->width() / 2, 60)).toPoint();
        if (way == QLatin1String("button")) {
            page.click(page.rig.env.findItem(QStringLiteral("refreshButton")));
        } else if (way == QLatin1String("F5")) {
            QTest::keyClick(window, Qt::Key_F5);
        } else if (way.endsWith(QLatin1String("drag"))) {
            const int distance = way == QLatin1String("drag") ? 200 : 40;
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, top);
            for (int dy = 10; dy <= distance; dy += 10)
                QTest::mouseMove(window, top + QPoint(0, dy), 16);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, top + QPoint(0, distance), 16);
        } else {
            // The notches of one turn, sent back to back: the pull ends once the wheel has
            // stood still for a moment, which a loaded machine could make between notches.
            const int notches = way == QLatin1String("wheel") ? 4 : 1;
            for (int i = 0; i < notches; ++i) {
                QWheelEvent wheel(QPointF(top), window->mapToGlobal(QPointF(top)), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(window, &wheel);
            }
            QTest::qWait(400); // the wheel pull ends a moment after the last notch
        }
        if (refreshed)
            QTRY_COMPARE(page.cardCount(), 4);
        else
            QTest::qWait(200);
        QCOMPARE(page.cardCount(), refreshed ? 4 : 3);
    }
};

NIMBREL_TEST_CLASS(TestFlightRecordsPage)
#include "tst_flight_records_page.moc"
