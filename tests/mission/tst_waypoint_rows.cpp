/*
 * Checks the rows the waypoint list builds for plan items. The list-item factory picks a row class
 * for each command. Each row's toVariant map gives the number, icon, name, latitude and longitude
 * texts, plus nested lines that textsOf flattens for comparison. Data-driven cases cover each
 * command kind, how parameter values are rounded, cut or replaced by a dash, the altitude frame,
 * and whether a position or the editor applies. One test switches the interface locale, and init
 * resets it to US English so the change cannot leak into later tests.
 */
#include "test_environment.h"
#include "test_suite.h"
#include "waypoint_list_item_factory.h"
#include "waypoint_list_items.h"

#include <QTest>
#include <typeinfo>

namespace {

using Params = QList<double>;
using Lines = QList<QStringList>;

// Used as a transition heading to show that infinity, like NaN, is shown as a dash.
const double kInfinity = qInf();

// Flattens a row's lines, a list of lists of maps holding icon, label and value, into one string
// per item, so a whole layout compares in one QCOMPARE. For example {icon height, label Altitude,
// value 120.0m} becomes "height Altitude: 120.0m". A missing key reads as an empty string, and a
// value that is not a list yields no lines.
Lines textsOf(const QVariant &lines)
{
    Lines texts;
    for (const QVariant &line : lines.toList()) {
        QStringList items;
        for (const QVariant &item : line.toList()) {
            const QVariantMap map = item.toMap();
            items << map.value(QStringLiteral("icon")).toString() + QLatin1Char(' ')
                         + map.value(QStringLiteral("label")).toString() + QStringLiteral(": ")
                         + map.value(QStringLiteral("value")).toString();
        }
        texts << items;
    }
    return texts;
}

} // namespace

class TestWaypointRows : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test and each data row, so the zh_CN locale set in
    // rowsSpeakTheInterfaceLanguage does not carry over.
    void init() { m_env.useLocale(QStringLiteral("en_US")); }

    // The row kind, its icon, name and lines for an item of the plan. Whole numbers are cut
    // towards zero; a value that is not a number shows as "—".
    void rowsDescribeTheirItems_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<Params>("params");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Lines>("lines");

        // Row kinds are compared by the type name of the dynamic type, so a subclass of the
        // expected class would not match.
        const QByteArray normal = typeid(NormalWaypointListItem).name();
        const QString altitude = QStringLiteral("height Altitude: 120.0m");
        // Hold 5 shows as 5.0s, and pass radius -25.46 rounds to one decimal, -25.5m; the NaN
        // fourth parameter is not listed for a plain waypoint.
        QTest::newRow("waypoint") << 16 << Params{5, 10, -25.46, qQNaN()} << 120.0 << normal << "location_on"
                                  << "Waypoint"
                                  << Lines{{altitude}, {"timelapse Hold: 5.0s", "route Pass Radius: -25.5m"}};
        // A command the planner has no kind for shows its own parameters, never a
        // waypoint's hold or radius, and an altitude only where it has a position.
        const QByteArray unknown = typeid(UnknownWaypointListItem).name();
        // All four parameters appear as p1 to p4, two to a line, with NaN as a dash; this command
        // keeps its altitude line because it has a position.
        QTest::newRow("NAV_TAKEOFF") << 22 << Params{15, 0, 0, qQNaN()} << 120.0 << unknown << "location_on"
                                     << "Unknown · NAV_TAKEOFF"
                                     << Lines{{altitude}, {"tune p1: 15.0", "tune p2: 0.0"},
                                              {"tune p3: 0.0", "tune p4: —"}};
        // DO_JUMP and DO_CHANGE_SPEED have no position, so no altitude line appears, whether the
        // altitude is -50.1 or 0.
        QTest::newRow("DO_JUMP") << 177 << Params{2, -1, 0, 0} << -50.1 << unknown << "location_on"
                                 << "Unknown · DO_JUMP"
                                 << Lines{{"tune p1: 2.0", "tune p2: -1.0"}, {"tune p3: 0.0", "tune p4: 0.0"}};
        QTest::newRow("DO_CHANGE_SPEED") << 178 << Params{0, 18.5, -1, 0} << 0.0 << unknown << "location_on"
                                         << "Unknown · DO_CHANGE_SPEED"
                                         << Lines{{"tune p1: 0.0", "tune p2: 18.5"}, {"tune p3: -1.0", "tune p4: 0.0"}};
        // 64999 has no name, so the row name falls back to the number itself.
        QTest::newRow("a number MAVLink does not name")
            << 64999 << Params{1, 2, 3, 4} << 0.0 << unknown << "location_on" << "Unknown · 64999"
            << Lines{{"tune p1: 1.0", "tune p2: 2.0"}, {"tune p3: 3.0", "tune p4: 4.0"}};
        QTest::newRow("timed loiter") << 19 << Params{30, 1, -80, 1} << 120.0
                                      << QByteArray(typeid(LoiterTimeWaypointListItem).name()) << "rotate_right"
                                      << "Loiter"
                                      << Lines{{altitude}, {"loop Radius: -80.0m", "timer Loiter Time: 30.0s"}};
        // The lines are empty: the return row lists neither the altitude of 120 nor any parameter.
        QTest::newRow("return to launch") << 20 << Params{0, 0, 0, 0} << 120.0
                                          << QByteArray(typeid(RTLWaypointListItem).name()) << "home" << "RTL"
                                          << Lines{};
        const QByteArray land = typeid(LandWaypointListItem).name();
        // Land rows differ only in the precision mode, param2 cut toward zero: 1.9 gives 1, -1.9
        // gives -1, -0.5 gives 0, and NaN gives a dash. The abort altitude comes from param1, 15.
        const auto landing = [](const QString &mode) {
            return Lines{{"height Altitude: 0.0m", "flight_land Landing Mode: Landing"},
                         {"vertical_align_bottom Abort Altitude: 15.0m", "gps_fixed Precision Mode: " + mode}};
        };
        QTest::newRow("land") << 21 << Params{15, 1.9, 7, 90} << 0.0 << land << "flight_land" << "Land"
                              << landing("1");
        QTest::newRow("land, negative mode") << 21 << Params{15, -1.9, 0, 0} << 0.0 << land << "flight_land"
                                             << "Land" << landing("-1");
        QTest::newRow("land, mode above -1") << 21 << Params{15, -0.5, 0, 0} << 0.0 << land << "flight_land"
                                             << "Land" << landing("0");
        QTest::newRow("land, mode NaN") << 21 << Params{15, qQNaN(), 0, 0} << 0.0 << land << "flight_land" << "Land"
                                        << landing("—");
        const QByteArray loiterAlt = typeid(LoiterAltWaypointListItem).name();
        // Radius comes from param2; param1 0.5 reads Yes, while 0 and NaN read No.
        QTest::newRow("loiter to altitude, heading required")
            << 31 << Params{0.5, 60, 0, 0} << 120.0 << loiterAlt << "height" << "Loiter to Alt"
            << Lines{{altitude}, {"height Radius: 60.0m", "merge Heading Required: Yes"}};
        QTest::newRow("loiter to altitude, no heading")
            << 31 << Params{0, 60, 0, 0} << 120.0 << loiterAlt << "height" << "Loiter to Alt"
            << Lines{{altitude}, {"height Radius: 60.0m", "merge Heading Required: No"}};
        QTest::newRow("loiter to altitude, heading NaN")
            << 31 << Params{qQNaN(), 60, 0, 0} << 120.0 << loiterAlt << "height" << "Loiter to Alt"
            << Lines{{altitude}, {"height Radius: 60.0m", "merge Heading Required: No"}};
        const QByteArray takeoff = typeid(VTOLTakeoffWaypointListItem).name();
        // The transition heading is param2 shown as a whole number; the yaw in param4 is not
        // listed.
        QTest::newRow("vtol takeoff") << 84 << Params{0, 3, 0, 45} << 120.0 << takeoff << "flight_takeoff"
                                      << "VTOL Takeoff"
                                      << Lines{{altitude}, {"navigation Transition Heading: 3"}};
        // An infinite heading is shown as a dash, the same as NaN.
        QTest::newRow("vtol takeoff, heading infinite")
            << 84 << Params{0, kInfinity, 0, 45} << 120.0 << takeoff << "flight_takeoff" << "VTOL Takeoff"
            << Lines{{altitude}, {"navigation Transition Heading: —"}};
        // Land Behavior cuts param1 2.7 to 2; the approach altitude comes from param3.
        QTest::newRow("vtol land") << 85 << Params{2.7, 0, 30, 0} << 0.0
                                   << QByteArray(typeid(VTOLLandWaypointListItem).name()) << "flight_land"
                                   << "VTOL Land"
                                   << Lines{{"height Altitude: 0.0m"},
                                            {"flight_land Land Behavior: 2", "height Approach Altitude: 30.0m"}};
        // A NaN altitude shows a dash rather than a number.
        QTest::newRow("altitude NaN") << 16 << Params{0, 0, 0, 0} << qQNaN() << normal << "location_on" << "Waypoint"
                                      << Lines{{"height Altitude: —"},
                                               {"timelapse Hold: 0.0s", "route Pass Radius: 0.0m"}};
    }
    void rowsDescribeTheirItems()
    {
        QFETCH(int, command);
        QFETCH(Params, params);
        QFETCH(double, altitude);
        QFETCH(QByteArray, kind);
        QFETCH(QString, icon);
        QFETCH(QString, name);
        QFETCH(Lines, lines);

        // The two boolean flags stay fixed across rows; only altitude, command and parameters
        // vary.
        const Waypoint waypoint(3, QGeoCoordinate(-33.8688, 151.20935), altitude, command, params[0], params[1],
                                params[2], params[3], false, true);
        // Index 3 is zero-based; the row shows it as number 4.
        const auto row = WaypointListItemFactory::createListItem(3, waypoint);
        QCOMPARE(QByteArray(typeid(*row).name()), kind);
        const QVariantMap shown = row->toVariant();
        QCOMPARE(shown.value(QStringLiteral("number")).toInt(), 4);
        QCOMPARE(shown.value(QStringLiteral("icon")).toString(), icon);
        QCOMPARE(shown.value(QStringLiteral("name")).toString(), name);
        QCOMPARE(textsOf(shown.value(QStringLiteral("lines"))), lines);
        // Coordinates are shown with six decimals, so -33.8688 becomes -33.868800.
        QCOMPARE(shown.value(QStringLiteral("latitude")).toString(), QStringLiteral("Latitude: -33.868800"));
        QCOMPARE(shown.value(QStringLiteral("longitude")).toString(), QStringLiteral("Longitude: 151.209350"));
    }

    // Each altitude in the frame it came in: above home as it is, above sea level marked
    // AMSL and never turned into one above home; no altitude nor position for an item
    // that has no position. Only the planner's kinds open the editor.
    void rowsShowTheirFrameAndPosition_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("altitude"); // empty: no altitude line
        QTest::addColumn<bool>("hasPosition");
        QTest::addColumn<bool>("editable");
        // Frames 3 and 6 show the altitude as it is. Frames 0 and 5 add the AMSL mark and keep
        // 684.5 rather than converting it.
        QTest::newRow("waypoint above home") << 16 << 3 << "height Altitude: 684.5m" << true << true;
        QTest::newRow("waypoint above home, int frame") << 16 << 6 << "height Altitude: 684.5m" << true << true;
        QTest::newRow("waypoint above sea level") << 16 << 0 << "height Altitude: 684.5 m AMSL" << true << true;
        QTest::newRow("loiter above sea level, int frame") << 19 << 5 << "height Altitude: 684.5 m AMSL" << true
                                                          << true;
        // This command has a position and an altitude but is not one of the planner's kinds, so it
        // is not editable; return to launch is the reverse.
        QTest::newRow("NAV_TAKEOFF above sea level") << 22 << 0 << "height Altitude: 684.5 m AMSL" << true << false;
        // Items without a position show no altitude, whatever frame they carry.
        QTest::newRow("DO_JUMP in frame 0") << 177 << 0 << "" << false << false;
        QTest::newRow("DO_CHANGE_SPEED in the mission frame") << 178 << 2 << "" << false << false;
        QTest::newRow("return to launch") << 20 << 3 << "" << false << true;
    }

    void rowsShowTheirFrameAndPosition()
    {
        QFETCH(int, command);
        QFETCH(int, frame);
        QFETCH(QString, altitude);
        QFETCH(bool, hasPosition);
        QFETCH(bool, editable);
        // Param1 is 1 in every row; the last argument carries the frame under test.
        const Waypoint waypoint(1, QGeoCoordinate(-35.36, 149.16), 684.5, command, 1, 0, 0, 0, false, true, frame);
        const QVariantMap shown = WaypointListItemFactory::createListItem(1, waypoint)->toVariant();
        const Lines lines = textsOf(shown.value(QStringLiteral("lines")));
        // Only the first item of the first line counts as the altitude line. Anything else
        // compares as an empty string, which matches the rows that expect none.
        const bool altitudeShown = !lines.isEmpty() && lines.first().first().startsWith(QStringLiteral("height Altitude"));
        QCOMPARE(altitudeShown ? lines.first().first() : QString(), altitude);
        QCOMPARE(shown.value(QStringLiteral("hasPosition")).toBool(), hasPosition);
        QCOMPARE(shown.value(QStringLiteral("editable")).toBool(), editable);
    }

    void rowsSpeakTheInterfaceLanguage()
    {
        // init undoes this switch before the next test runs.
        m_env.useLocale(QStringLiteral("zh_CN"));
        const auto row = WaypointListItemFactory::createListItem(
            0, Waypoint(0, QGeoCoordinate(22.5, 114), 120, 19, 30, 0, 80, 0, false, false));
        const QVariantMap shown = row->toVariant();
        QCOMPARE(shown.value(QStringLiteral("name")).toString(), QStringLiteral("盘旋"));
        QCOMPARE(textsOf(shown.value(QStringLiteral("lines"))),
                 (Lines{{"height 高度: 120.0米"}, {"loop 盘旋半径: 80.0米", "timer 盘旋时间: 30.0秒"}}));
        QCOMPARE(shown.value(QStringLiteral("latitude")).toString(), QStringLiteral("纬度: 22.500000"));
    }

private:
    TestEnvironment m_env;
};

NIMBREL_TEST_CLASS(TestWaypointRows)
#include "tst_waypoint_rows.moc"
