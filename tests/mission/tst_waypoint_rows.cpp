#include "land_waypoint_list_item.h"
#include "loiter_alt_waypoint_list_item.h"
#include "loiter_time_waypoint_list_item.h"
#include "normal_waypoint_list_item.h"
#include "rtl_waypoint_list_item.h"
#include "test_environment.h"
#include "test_suite.h"
#include "vtol_land_waypoint_list_item.h"
#include "vtol_takeoff_waypoint_list_item.h"
#include "waypoint_list_item_factory.h"

#include <QTest>
#include <typeinfo>

namespace {

using Params = QList<double>;
using Lines = QList<QStringList>;

const double kNaN = qQNaN();
const double kInfinity = qInf();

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

        const QByteArray normal = typeid(NormalWaypointListItem).name();
        const QString altitude = QStringLiteral("height Altitude: 120.0m");
        QTest::newRow("waypoint") << 16 << Params{5, 10, -25.46, kNaN} << 120.0 << normal << "location_on"
                                  << "Waypoint"
                                  << Lines{{altitude}, {"timelapse Hold: 5.0s", "route Pass Radius: -25.5m"}};
        QTest::newRow("a command without a kind")
            << 22 << Params{3, 0, 7, 0} << 120.0 << normal << "location_on" << "Unknown"
            << Lines{{altitude}, {"timelapse Hold: 3.0s", "route Pass Radius: 7.0m"}};
        QTest::newRow("timed loiter") << 19 << Params{30, 1, -80, 1} << 120.0
                                      << QByteArray(typeid(LoiterTimeWaypointListItem).name()) << "rotate_right"
                                      << "Loiter"
                                      << Lines{{altitude}, {"loop Radius: -80.0m", "timer Loiter Time: 30.0s"}};
        QTest::newRow("return to launch") << 20 << Params{0, 0, 0, 0} << 120.0
                                          << QByteArray(typeid(RTLWaypointListItem).name()) << "home" << "RTL"
                                          << Lines{};
        const QByteArray land = typeid(LandWaypointListItem).name();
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
        QTest::newRow("land, mode NaN") << 21 << Params{15, kNaN, 0, 0} << 0.0 << land << "flight_land" << "Land"
                                        << landing("—");
        const QByteArray loiterAlt = typeid(LoiterAltWaypointListItem).name();
        QTest::newRow("loiter to altitude, heading required")
            << 31 << Params{0.5, 60, 0, 0} << 120.0 << loiterAlt << "height" << "Loiter to Alt"
            << Lines{{altitude}, {"height Radius: 60.0m", "merge Heading Required: Yes"}};
        QTest::newRow("loiter to altitude, no heading")
            << 31 << Params{0, 60, 0, 0} << 120.0 << loiterAlt << "height" << "Loiter to Alt"
            << Lines{{altitude}, {"height Radius: 60.0m", "merge Heading Required: No"}};
        QTest::newRow("loiter to altitude, heading NaN")
            << 31 << Params{kNaN, 60, 0, 0} << 120.0 << loiterAlt << "height" << "Loiter to Alt"
            << Lines{{altitude}, {"height Radius: 60.0m", "merge Heading Required: No"}};
        const QByteArray takeoff = typeid(VTOLTakeoffWaypointListItem).name();
        QTest::newRow("vtol takeoff") << 84 << Params{0, 3, 0, 45} << 120.0 << takeoff << "flight_takeoff"
                                      << "VTOL Takeoff"
                                      << Lines{{altitude}, {"navigation Transition Heading: 3"}};
        QTest::newRow("vtol takeoff, heading infinite")
            << 84 << Params{0, kInfinity, 0, 45} << 120.0 << takeoff << "flight_takeoff" << "VTOL Takeoff"
            << Lines{{altitude}, {"navigation Transition Heading: —"}};
        QTest::newRow("vtol land") << 85 << Params{2.7, 0, 30, 0} << 0.0
                                   << QByteArray(typeid(VTOLLandWaypointListItem).name()) << "flight_land"
                                   << "VTOL Land"
                                   << Lines{{"height Altitude: 0.0m"},
                                            {"flight_land Land Behavior: 2", "height Approach Altitude: 30.0m"}};
        QTest::newRow("altitude NaN") << 16 << Params{0, 0, 0, 0} << kNaN << normal << "location_on" << "Waypoint"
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

        const Waypoint waypoint(3, QGeoCoordinate(-33.8688, 151.20935), altitude, command, params[0], params[1],
                                params[2], params[3], false, true);
        const auto row = WaypointListItemFactory::createListItem(3, waypoint);
        QCOMPARE(QByteArray(typeid(*row).name()), kind);
        const QVariantMap shown = row->toVariant();
        QCOMPARE(shown.value(QStringLiteral("number")).toInt(), 4);
        QCOMPARE(shown.value(QStringLiteral("icon")).toString(), icon);
        QCOMPARE(shown.value(QStringLiteral("name")).toString(), name);
        QCOMPARE(textsOf(shown.value(QStringLiteral("lines"))), lines);
        QCOMPARE(shown.value(QStringLiteral("latitude")).toString(), QStringLiteral("Latitude: -33.868800"));
        QCOMPARE(shown.value(QStringLiteral("longitude")).toString(), QStringLiteral("Longitude: 151.209350"));
    }

    void rowsSpeakTheInterfaceLanguage()
    {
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
