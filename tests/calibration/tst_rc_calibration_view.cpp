/*
 * Drives the radio calibration page in a real window, with a fake vehicle that keeps repeating one
 * channel reading until that stream is stopped. One test runs the whole recording in two locales:
 * the live tiles, the start and end button, the badge, the result dialog and the parameter writes
 * that follow. The other test skips the vehicle, sets channel values on the window's record
 * directly and checks each tile's colour and bar width. RcWindow finds items by object name, and
 * partOf and textOf pass a missing item along, so a lookup that fails ends in a failed comparison
 * rather than a crash.
 */
#include "app_theme.h"
#include "arduplane_parameters.h"
#include "calibration_fixture.h"
#include "test_suite.h"

using fixtures::CalibrationWindow;
using fixtures::click;
using namespace nimbrel::mavlink;

namespace {

// The route pushed on the Router to open the page under test.
const QString kPage = QStringLiteral("/fc_calibration/rc");

// A named part of `item`, such as a tile's value.
QQuickItem *partOf(QQuickItem *item, const char *name)
{
    // findChild searches the whole subtree by object name; a null item gives null, so chained
    // lookups such as partOf(tile(n), ...) never dereference a missing tile.
    return item ? item->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
}

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

struct RcWindow : CalibrationWindow
{
    // Tiles and result cells are named by channel number from 1; the tests read channels 1 to 16.
    QQuickItem *tile(int channel) const { return item(QStringLiteral("rcChannel_%1").arg(channel)); }
    QString tileText(int channel, const char *part) const { return textOf(partOf(tile(channel), part)); }
    QQuickItem *cell(int channel) const { return item(QStringLiteral("rcResultCell_%1").arg(channel)); }
    QQuickItem *button() const { return item(QStringLiteral("rcCalibrationButton")); }
};

// Channels 3 and 4 are held at 1500; every field not named keeps its default value.
RcChannels sticks(uint16_t channel1, uint16_t channel2)
{
    return {.chancount = 8, .chan1_raw = channel1, .chan2_raw = channel2, .chan3_raw = 1500, .chan4_raw = 1500};
}

} // namespace

// The radio page in the real window against the fake vehicle: the live tiles, the button
// and badge of a recording, and the result dialog.
class TestRcCalibrationView : public QObject
{
    Q_OBJECT

private slots:
    // The theme is a shared singleton, so the dark rows must not carry over into the next test.
    void cleanup() { AppTheme::instance()->setDark(false); }

    void aRecordingEndsInTheDialogOfWhatWasWritten_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << "en_US" << "CH1" << "Start Calibration" << "End Calibration" << "Calibrating..."
                                 << "Calibration Results";
        QTest::newRow("Chinese") << "zh_CN" << "通道1" << "开始校准" << "结束校准" << "校准中..." << "校准结果";
    }
    void aRecordingEndsInTheDialogOfWhatWasWritten()
    {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, badge);
        QFETCH(QString, title);
        RcWindow window;
        window.env.useLocale(locale);
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters()); // the RC limits the recording writes
        // The stream's id is kept so that this stream can be stopped and replaced with swapped
        // sticks mid-recording.
        int stream = vehicle.sendEvery(20, sticks(1100, 1900));
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(nimbrel::Router::instance()->push(kPage));
        QTRY_VERIFY(window.shows(QStringLiteral("rcCalibrationView")));
        // QTRY waits for the first repeated reading to reach the tile; channel 16 is never sent
        // and shows 0.
        QTRY_COMPARE(window.tileText(1, "rcChannelValue"), QStringLiteral("1100"));
        QCOMPARE(window.tileText(1, "rcChannelLabel"), label);
        QCOMPARE(window.tileText(2, "rcChannelValue"), QStringLiteral("1900"));
        QCOMPARE(window.tileText(16, "rcChannelValue"), QStringLiteral("0"));
        QCOMPARE(textOf(window.button()), start);
        QVERIFY(!window.shows(QStringLiteral("rcCalibrationBadge")));

        click(window.button());
        QCOMPARE(textOf(window.button()), end);
        QVERIFY(window.shows(QStringLiteral("rcCalibrationBadge")));
        QVERIFY(window.env.visibleTexts().contains(badge));
        // Swapping the sticks makes each of channels 1 and 2 pass through both 1100 and 1900, so
        // both record the range 1100-1900.
        vehicle.stopSending(stream);
        stream = vehicle.sendEvery(20, sticks(1900, 1100));
        QTRY_COMPARE(window.tileText(1, "rcChannelValue"), QStringLiteral("1900"));

        click(window.button());
        QCOMPARE(textOf(window.button()), start);
        QVERIFY(!window.shows(QStringLiteral("rcCalibrationBadge")));
        QTRY_VERIFY(window.shows(QStringLiteral("rcResultGrid")));
        QVERIFY(window.env.visibleTexts().contains(title));
        // Four writes are expected; only channels 1 and 2 moved during the recording.
        QTRY_COMPARE(vehicle.receivedOf<ParamSet>().size(), 4);
        for (int channel = 1; channel <= 16; ++channel) {
            QQuickItem *cell = window.cell(channel);
            QVERIFY2(cell, qPrintable(QString::number(channel)));
            const bool calibrated = channel <= 2;
            QCOMPARE(textOf(partOf(cell, "rcResultLabel")), QStringLiteral("CH%1").arg(channel));
            // Channels 3 and 4 stayed at 1500 and show 1500-1500; channels 5 to 16 sent nothing
            // and show 2000-1000.
            QCOMPARE(textOf(partOf(cell, "rcResultRange")),
                     calibrated ? QStringLiteral("1100-1900")
                                : channel <= 4 ? QStringLiteral("1500-1500") : QStringLiteral("2000-1000"));
            // Only the calibrated channels keep full opacity; the rest are dimmed to half.
            QCOMPARE(partOf(cell, "rcResultLabel")->opacity(), calibrated ? 1.0 : 0.5);
        }
        QCOMPARE(partOf(window.cell(1), "rcResultRange")->property("color").value<QColor>(),
                 AppTheme::instance()->current().primary);

        click(window.item(QStringLiteral("rcResultClose")));
        QTRY_VERIFY(!window.shows(QStringLiteral("rcResultGrid")));
    }

    void tilesRunFromIdleToPrimary_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("low");
        QTest::addColumn<QColor>("middle");
        QTest::addColumn<QColor>("high");
        // From the secondary text colours 0x6B6B6B and 0xBDBDBD to the primaries 0x1565C0 and
        // 0x42A5F5; halves round away from zero.
        QTest::newRow("light") << false << QColor(0x6B, 0x6B, 0x6B) << QColor(64, 104, 150) << QColor(0x15, 0x65, 0xC0);
        // The middle row is the halfway blend, since 1500 lies midway between 900 and 2100. Light:
        // red (107+21)/2=64, green (107+101)/2=104, blue (107+192)/2=149.5, which rounds to 150.
        // Dark: red (189+66)/2=127.5, which rounds to 128, then 177 and 217.
        QTest::newRow("dark") << true << QColor(0xBD, 0xBD, 0xBD) << QColor(128, 177, 217) << QColor(0x42, 0xA5, 0xF5);
    }
    // Label, value and bar share the tone; the bar fills with the value.
    void tilesRunFromIdleToPrimary()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, low);
        QFETCH(QColor, middle);
        QFETCH(QColor, high);
        RcWindow window;
        AppTheme::instance()->setDark(dark);
        QVERIFY(nimbrel::Router::instance()->push(kPage));
        QTRY_VERIFY(window.shows(QStringLiteral("rcCalibrationView")));
        // Without a vehicle the values go straight into the record; 900, 1500 and 2100 are
        // expected to fill shares 0, 0.5 and 1 of the bar.
        window.record()->updateRcChannels({900, 1500, 2100});
        const QList<QColor> tones{low, middle, high};
        const QList<double> shares{0, 0.5, 1};
        for (int channel = 1; channel <= 3; ++channel) {
            QQuickItem *tile = window.tile(channel);
            QVERIFY(tile);
            for (const char *part : {"rcChannelLabel", "rcChannelValue", "rcChannelBar"})
                QCOMPARE(partOf(tile, part)->property("color").value<QColor>(), tones[channel - 1]);
            QQuickItem *bar = partOf(tile, "rcChannelBar");
            // An exact comparison: the bar's width is its parent's width times the share.
            QCOMPARE(bar->width(), bar->parentItem()->width() * shares[channel - 1]);
        }
    }
};

NIMBREL_TEST_CLASS(TestRcCalibrationView)
#include "tst_rc_calibration_view.moc"
