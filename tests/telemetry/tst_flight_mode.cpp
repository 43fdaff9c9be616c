/*
 * Tests FlightMode's lookups: MAVLink custom-mode numbers to names and back, and CRSF flight-mode
 * text to names. Numbers with no entry map to UNKNOWN; for a non-negative number this also prints
 * an info message that the test expects. Names match case-sensitively in both directions.
 */
#include "flight_mode.h"
#include "test_suite.h"

#include <QTest>

class TestFlightMode : public QObject
{
    Q_OBJECT

private slots:
    void mavlinkNames_data()
    {
        QTest::addColumn<qint64>("customMode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("printed");
        QTest::newRow("manual, mixed case") << qint64(0) << "Manual" << false;
        QTest::newRow("auto") << qint64(10) << "Auto" << false;
        QTest::newRow("loiter to qland") << qint64(25) << "Loiter to QLand" << false;
        QTest::newRow("the last entry") << qint64(27) << "FS" << false;
        // 9 lies inside the table's range but has no entry; both it and 28 print the message,
        // while -1 gives UNKNOWN silently.
        QTest::newRow("no mode 9") << qint64(9) << "UNKNOWN" << true;
        QTest::newRow("past the table") << qint64(28) << "UNKNOWN" << true;
        QTest::newRow("negative") << qint64(-1) << "UNKNOWN" << false;
    }

    void mavlinkNames()
    {
        QFETCH(qint64, customMode);
        QFETCH(QString, name);
        QFETCH(bool, printed);
        // ignoreMessage both hides the message and fails the test if it never comes, so a silent
        // UNKNOWN would not pass.
        if (printed)
            QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Unmapped custom mode: %1").arg(customMode)));
        QCOMPARE(FlightMode::getMavlinkModeName(customMode), name);
    }

    void modeNumbers()
    {
        QCOMPARE(FlightMode::getModeNumber(QStringLiteral("Auto")), 10);
        // Upper-case AUTO is not the stored spelling "Auto", so the lookup gives -1.
        QCOMPARE(FlightMode::getModeNumber(QStringLiteral("AUTO")), -1);
        QCOMPARE(FlightMode::getModeNumber(QStringLiteral("Loiter to QLand")), 25);
        // Every table entry survives a round trip from number to name and back, which also shows
        // that no two entries share a name.
        for (const FlightMode::Entry &entry : FlightMode::mavlinkModes())
            QCOMPARE(FlightMode::getModeNumber(FlightMode::getMavlinkModeName(entry.number)), entry.number);
        QCOMPARE(FlightMode::mavlinkModes().size(), std::size_t(27));
    }

    void crsfNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("air") << "AIR" << "ACRO";
        // HRST gives the exact string UNKNOW, distinct from the UNKNOWN of unmatched text.
        QTest::newRow("hrst keeps its spelling") << "HRST" << "UNKNOW";
        QTest::newRow("angh") << "ANGH" << "FBWB";
        QTest::newRow("ok") << "OK" << "DISARMED";
        QTest::newRow("failsafe") << "!FS!" << "FS";
        QTest::newRow("case matters") << "acro" << "UNKNOWN";
        QTest::newRow("a marker added") << "ACRO*" << "UNKNOWN";
        QTest::newRow("empty") << "" << "UNKNOWN";
    }

    void crsfNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(FlightMode::getCrsfModeName(text), name);
        // The Latin-1 view overload must agree with the QString one for every row, the empty text
        // included.
        QCOMPARE(FlightMode::getCrsfModeName(QLatin1StringView(text.toLatin1())), name);
    }
};

NIMBREL_TEST_CLASS(TestFlightMode)
#include "tst_flight_mode.moc"
