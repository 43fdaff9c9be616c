/*
 * Tests the calibration hub route through the Router singleton, using a CalibrationWindow whose
 * stack() lists the pushed paths. The main menu entry shows a waiting toast until the record's
 * parameter list is complete, and only then pushes the hub. Each card pushes its own sub-route
 * under the hub, hiding the hub page. Going back pops that route and shows the hub again.
 */
#include "calibration_fixture.h"
#include "main_menu_dialog.h"
#include "router.h"
#include "test_suite.h"

using fixtures::CalibrationWindow;

namespace {

const QString kHome = QStringLiteral("/home");
// Card routes are this path plus a slash and the card name.
const QString kHub = QStringLiteral("/fc_calibration");

} // namespace

// The calibration hub: reached from the main menu once the parameter list is complete,
// it opens each calibration page over itself.
class TestCalibrationHub : public QObject
{
    Q_OBJECT

private slots:
    void menuEntryWaitsForTheParameterList()
    {
        CalibrationWindow window;
        MainMenuDialog::instance()->activate(QStringLiteral("calibration"));
        // The first activation is refused: one toast whose third argument is the text, and the
        // stack still holds only home.
        QCOMPARE(window.toasts.count(), 1);
        QCOMPARE(window.toasts.at(0).at(2).toString(), QStringLiteral("Please wait for parameters to load"));
        QCOMPARE(window.stack(), QStringList{kHome});

        window.record()->updateParameterListComplete(true);
        MainMenuDialog::instance()->activate(QStringLiteral("calibration"));
        QCOMPARE(window.stack(), (QStringList{kHome, kHub}));
        QTRY_VERIFY(window.shows(QStringLiteral("fcCalibrationPage")));
        // The count is still 1, so the accepted activation raised no new toast.
        QCOMPARE(window.toasts.count(), 1);
    }

    void eachCardOpensItsPageOverTheHub_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("title");
        // Each card name is both the suffix of the tile's object name and the last route segment.
        QTest::newRow("accelerometer") << "accelerometer" << "Accelerometer Calibration";
        QTest::newRow("level") << "level" << "Level Calibration";
        QTest::newRow("compass") << "compass" << "Compass Calibration";
        QTest::newRow("rc") << "rc" << "RC Calibration";
        QTest::newRow("airspeed") << "airspeed" << "Airspeed Calibration";
    }
    void eachCardOpensItsPageOverTheHub()
    {
        QFETCH(QString, card);
        QFETCH(QString, title);
        CalibrationWindow window;
        QVERIFY(nimbrel::Router::instance()->push(kHub));
        QQuickItem *tile = nullptr;
        // The assignment inside QTRY_VERIFY is retried until the tile exists and is visible, since
        // the hub page loads asynchronously.
        QTRY_VERIFY((tile = window.env.findItem(QStringLiteral("calibrationCard_") + card)) && tile->isVisible());
        // Invoking clicked emits the tile's signal as a press would.
        QVERIFY(QMetaObject::invokeMethod(tile, "clicked"));
        QCOMPARE(window.stack(), (QStringList{kHome, kHub, kHub + QLatin1Char('/') + card}));
        // The hub page stays on the stack but is hidden under the card page.
        QTRY_VERIFY(!window.shows(QStringLiteral("fcCalibrationPage")));
        QVERIFY(window.env.visibleTexts().contains(title));

        // back pops only the card route.
        QVERIFY(nimbrel::Router::instance()->back());
        QCOMPARE(window.stack(), (QStringList{kHome, kHub}));
        QTRY_VERIFY(window.shows(QStringLiteral("fcCalibrationPage")));
    }
};

NIMBREL_TEST_CLASS(TestCalibrationHub)
#include "tst_calibration_hub.moc"
