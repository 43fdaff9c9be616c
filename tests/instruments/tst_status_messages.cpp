/*
 * Tests the status messages controller and its QML dialog against a TelemetryService whose
 * TelemetryData holds the status record. Once given the service, the controller follows the record
 * and mirrors it into a VariantListModel whose rows carry text, icon and time. It renders a burst
 * of updates in one batch, and renders nothing while it is not shown. Static helpers map a
 * severity to an icon name and a theme colour, and a timestamp to local time text. The last test
 * drives the real dialog through the instrument fixtures, finding its items by object name.
 */
#include "app_theme.h"
#include "instrument_fixtures.h"
#include "status_messages_controller.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_suite.h"

#include <QDateTime>
#include <QSignalSpy>

namespace {

// Builds one record entry in the map shape that setStatusMessages takes: text, severity and a
// timestamp in milliseconds since the epoch.
QVariantMap entry(const QString &text, int severity, qint64 timestamp)
{
    return {{"text", text}, {"severity", severity}, {"timestamp", timestamp}};
}

// Reads each model row's text in row order, so a single comparison checks both the content and the
// order of the list.
QStringList texts(const VariantListModel *messages)
{
    QStringList list;
    for (const QVariantMap &row : messages->rows())
        list << row.value("text").toString();
    return list;
}

} // namespace

// The status messages dialog: the record's texts oldest first with their local time and
// severity, followed while open, and emptied by "Clear All".
class TestStatusMessages : public QObject
{
    Q_OBJECT

private slots:
    // Severities 0 to 7 pair up into four colours. Both values outside that range, 9 and -1, fall
    // to the same icon and colour as 7, DEBUG.
    void severities_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("colour");
        const ThemeData &theme = AppTheme::lightTheme();
        QTest::newRow("EMERGENCY") << 0 << "emergency" << theme.critical;
        QTest::newRow("ALERT") << 1 << "warning_amber" << theme.critical;
        QTest::newRow("CRITICAL") << 2 << "error" << theme.severe;
        QTest::newRow("ERROR") << 3 << "error" << theme.severe;
        QTest::newRow("WARNING") << 4 << "info" << theme.warning;
        QTest::newRow("NOTICE") << 5 << "info" << theme.warning;
        QTest::newRow("INFO") << 6 << "check_circle" << theme.success;
        QTest::newRow("DEBUG") << 7 << "bug_report" << theme.info;
        QTest::newRow("9") << 9 << "bug_report" << theme.info;
        QTest::newRow("-1") << -1 << "bug_report" << theme.info;
    }
    void severities()
    {
        QFETCH(int, severity);
        QTEST(StatusMessagesController::_getSeverityIcon(severity), "icon");
        QTEST(StatusMessagesController::_getStatusTextColor(severity), "colour");
    }

    void timesAreLocalHoursMinutesSeconds_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << QTime(9, 5, 7) << "09:05:07";
        QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00:00";
        // Milliseconds are dropped, not rounded: 23:59:59.999 still reads 23:59:59.
        QTest::newRow("evening") << QTime(23, 59, 59, 999) << "23:59:59";
    }
    void timesAreLocalHoursMinutesSeconds()
    {
        QFETCH(QTime, time);
        // A QDateTime built from a date and a time with no zone is local time, so the expected
        // text holds in whatever zone the test runs.
        const qint64 ms = QDateTime(QDate(2024, 3, 5), time).toMSecsSinceEpoch();
        QTEST(StatusMessagesController::timeText(ms), "text");
    }

    void theListIsTheRecordsOldestFirstAndFollowsIt()
    {
        TelemetryService service;
        StatusMessagesController controller;
        controller.setTelemetryService(&service);
        TelemetryData &d = *service.telemetryData();
        // The whole record is replaced in one call. The controller picks it up asynchronously,
        // hence QTRY_COMPARE.
        d.setStatusMessages({entry("first", 6, 1000), entry("second", 2, 2000)});
        QTRY_COMPARE(texts(controller.messages()), (QStringList{"first", "second"}));
        // The second entry has severity 2, CRITICAL, whose icon is error in the severity table
        // above.
        QCOMPARE(controller.messages()->rows().at(1).value("icon").toString(), "error");
        // Adding the limit's number of texts on top of the two entries overfills the record. The
        // checks below expect 50 rows, text 0 to text 49, so first and second have been trimmed.
        for (int i = 0; i < TelemetryData::kStatusMessageLimit; ++i)
            d.updateStatusText(QStringLiteral("text %1").arg(i), 4);
        // Waits for the batched render to finish rather than for a row count. After 48 texts the
        // list would already hold 2 + 48 = 50 rows.
        QVERIFY(QTest::qWaitFor([&] { return !controller.renderPending(); }, nimbrel::test::kStateWaitMs));
        const QStringList shown = texts(controller.messages());
        QCOMPARE(shown.size(), 50);
        QCOMPARE(shown.first(), "text 0"); // the two oldest have left at the top
        QCOMPARE(shown.last(), "text 49");
    }

    void clearingEmptiesOnlyTheList()
    {
        TelemetryService service;
        StatusMessagesController controller;
        controller.setTelemetryService(&service);
        TelemetryData &d = *service.telemetryData();
        // Severity 2 goes both into the record and into the latest status text and severity.
        d.updateStatusText(QStringLiteral("PreArm: Compass not calibrated"), 2);
        QTRY_COMPARE(controller.messages()->count(), 1);
        // Clearing empties the record's list but, as the checks below show, leaves the latest
        // status text and severity as they were.
        controller.clear();
        QTRY_COMPARE(controller.messages()->count(), 0);
        QVERIFY(d.statusMessages().isEmpty());
        QCOMPARE(d.statusText(), "PreArm: Compass not calibrated");
        QCOMPARE(d.statusSeverity(), 2);
    }

    // However fast the texts come, the list is rendered once for a burst, and not at all
    // while the dialog is closed; opening it shows at once what came meanwhile.
    void aBurstIsRenderedOnceAndNothingWhileClosed()
    {
        TelemetryService service;
        StatusMessagesController controller;
        controller.setTelemetryService(&service);
        TelemetryData &d = *service.telemetryData();
        // The spy counts countChanged signals; a burst rendered in one batch gives only one.
        QSignalSpy counted(controller.messages(), &VariantListModel::countChanged);
        for (int i = 0; i < 30; ++i)
            d.updateStatusText(QStringLiteral("burst %1").arg(i), 6);
        QTRY_COMPARE(controller.messages()->count(), 30);
        // One signal for 30 texts: every text arrived before the batched render ran.
        QCOMPARE(counted.size(), 1);

        controller.setShown(false);
        for (int i = 0; i < 10; ++i)
            d.updateStatusText(QStringLiteral("while closed %1").arg(i), 6);
        // While hidden, nothing is scheduled, so no render is pending and the signal count stays
        // at one.
        QVERIFY(!controller.renderPending());
        QCOMPARE(counted.size(), 1);
        controller.setShown(true);
        // Showing the list again renders at once, so no QTRY is needed: 30 + 10 = 40 rows, newest
        // last.
        QCOMPARE(controller.messages()->count(), 40);
        QCOMPARE(texts(controller.messages()).last(), "while closed 9");
    }

    void theDialogInTheWindow()
    {
        fixtures::Instruments home;
        QObject *dialog = home.create(R"qml(
            StatusMessagesDialog { property var service; property var settings; telemetryService: service })qml");
        QVERIFY(dialog);
        QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        // Opened over an empty record, the dialog shows its empty placeholder and a count of 0.
        QTRY_VERIFY(home.shows("statusMessagesEmpty"));
        QCOMPARE(home.item("statusMessagesCount")->property("text").toString(), "0");

        // Texts arriving while open appear at the bottom, as plain text.
        home.record()->updateStatusText(QStringLiteral("<b>EKF3</b> IMU0 is using GPS"), 6);
        home.record()->updateStatusText(QStringLiteral("Battery 1 low"), 0);
        QTRY_COMPARE(home.all("statusMessage").size(), 2);
        QCOMPARE(home.item("statusMessagesCount")->property("text").toString(), "2");
        QVERIFY(!home.shows("statusMessagesEmpty"));
        const QList<QQuickItem *> rows = home.all("statusMessage");
        // Screen order: the first text sits above the second, so new texts land at the bottom.
        QVERIFY(rows.at(0)->mapToScene({}).y() < rows.at(1)->mapToScene({}).y());
        QQuickItem *first = rows.at(0)->findChild<QQuickItem *>("statusMessageText");
        QCOMPARE(first->property("text").toString(), "<b>EKF3</b> IMU0 is using GPS");
        // PlainText keeps the markup as literal characters, so the <b> tags show instead of making
        // the text bold.
        QCOMPARE(first->property("textFormat").toInt(), int(Qt::PlainText));
        // Severity 0 is EMERGENCY, whose icon is emergency.
        QCOMPARE(rows.at(1)->findChild<QQuickItem *>("statusMessageIcon")->property("name").toString(), "emergency");

        // Clear All empties the record at once. The dialog closes asynchronously, hence
        // QTRY_VERIFY.
        QVERIFY(fixtures::click(home.item("statusMessagesClear")));
        QVERIFY(home.record()->statusMessages().isEmpty());
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }
};

NIMBREL_TEST_CLASS(TestStatusMessages)
#include "tst_status_messages.moc"
