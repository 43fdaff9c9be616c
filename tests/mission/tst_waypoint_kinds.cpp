/*
 * Tests for the waypoint kinds. The factory turns a command number and four parameters into a
 * concrete kind, keeping only the parameters that kind carries. The adapter converts a flat
 * Waypoint to a kind and back. Each copyWith method gives a new item that differs in one field.
 * The tests also pin the text forms of both types. Small helpers flatten any item to four doubles,
 * compare them with NaN counted as equal, and spell them out in failure messages. The locale is
 * reset before each test because the descriptions are compared as English text.
 */
#include "land_waypoint.h"
#include "loiter_alt_waypoint.h"
#include "loiter_time_waypoint.h"
#include "normal_waypoint.h"
#include "rtl_waypoint.h"
#include "test_environment.h"
#include "test_suite.h"
#include "vtol_land_waypoint.h"
#include "vtol_takeoff_waypoint.h"
#include "waypoint_adapter.h"
#include "waypoint_factory.h"

#include <QTest>
#include <functional>
#include <typeinfo>

namespace {

using Params = QList<double>;
using Kind = std::shared_ptr<const BaseWaypoint>;
using Copy = std::function<Kind(const BaseWaypoint &)>;

// Shared position. Every test checks that it passes through unchanged, as proof that the common
// fields survive.
const QGeoCoordinate kWhere(22.5431, 113.9501);
// Marks a parameter left unset. A plain == can never match it, so all parameter checks go through
// sameParams.
const double kNaN = qQNaN();

// Reads the kind's own getters in the order param1 to param4, so the result is what the kind
// reports, not what it was given.
Params paramsOf(const BaseWaypoint &kind)
{
    return {kind.getParam1(), kind.getParam2(), kind.getParam3(), kind.getParam4()};
}

// Same order as the kind overload, so a flat item and a kind can be compared directly.
Params paramsOf(const Waypoint &item)
{
    return {item.param1(), item.param2(), item.param3(), item.param4()};
}

// NaN equals NaN here, as in Waypoint's own comparison.
bool sameParams(const Params &a, const Params &b)
{
    // The size check runs first, so std::equal never reads past the end of b. For example, {0, 0,
    // 0, NaN} matches itself, but {0} never matches {0, 0}.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
               return x == y || (std::isnan(x) && std::isnan(y));
           });
}

// Builds text such as "9, 2, 3, 4" from the actual parameters. QVERIFY2 prints it when a
// comparison fails.
QString describe(const Params &params)
{
    QStringList texts;
    for (double value : params)
        texts << QString::number(value);
    return texts.join(QStringLiteral(", "));
}

// Wraps a copy that takes a concrete kind into the common Copy type, so rows of different kinds
// share one column. The dynamic_cast on a reference throws std::bad_cast if a row pairs a copy
// with the wrong kind.
template <typename T>
Copy as(std::function<Kind(const T &)> copy)
{
    return [copy](const BaseWaypoint &kind) { return copy(dynamic_cast<const T &>(kind)); };
}

} // namespace

// Registers Copy with the meta-type system so QTest can hold it in a data column and QFETCH can
// read it back.
Q_DECLARE_METATYPE(Copy)

class TestWaypointKinds : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every test function and every data row, so each one starts with the
    // en_US locale.
    void init() { m_env.useLocale(QStringLiteral("en_US")); }

    // The factory picks the kind of a command and places the parameters it carries; the
    // adapter gives back what the kind carries, the rest dropped.
    void commandsMakeTheirKinds_data()
    {
        // Columns in order: the command given to the factory, the four parameters given, the
        // expected dynamic type name, the cmd the kind reports, the parameters it carries, and its
        // description.
        QTest::addColumn<int>("command");
        QTest::addColumn<Params>("given");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("cmd");
        QTest::addColumn<Params>("carried");
        QTest::addColumn<QString>("description");

        // Type names come from typeid, which is implementation-defined but stable within one run.
        // That makes them safe to compare as byte arrays.
        const QByteArray normal = typeid(NormalWaypoint).name();
        QTest::newRow("waypoint") << 16 << Params{5, 10, -25, 90} << normal << 16 << Params{5, 10, -25, 90}
                                  << "Standard waypoint, aircraft will fly through this point at specified speed "
                                     "and altitude";
        QTest::newRow("loiter for a time")
            << 19 << Params{30, 1, -80, 1} << QByteArray(typeid(LoiterTimeWaypoint).name()) << 19
            << Params{30, 1, -80, 1} << "Loiter waypoint, aircraft will hover at this point for specified time";
        // Return to launch carries no parameters, so the given 5, 6, 7, 8 come back as four zeros.
        QTest::newRow("return to launch") << 20 << Params{5, 6, 7, 8} << QByteArray(typeid(RTLWaypoint).name())
                                          << 20 << Params{0, 0, 0, 0}
                                          << "Return to launch waypoint, aircraft will return to takeoff point";
        // Land drops param3: the given 7 becomes 0, and the other three are kept.
        QTest::newRow("land") << 21 << Params{15, 2, 7, 270} << QByteArray(typeid(LandWaypoint).name()) << 21
                              << Params{15, 2, 0, 270}
                              << "Landing waypoint, aircraft will perform landing at this point";
        QTest::newRow("loiter to altitude")
            << 31 << Params{1, 120, 7, 1} << QByteArray(typeid(LoiterToAltWaypoint).name()) << 31
            << Params{1, 120, 0, 1}
            << "Begin loiter at the specified position until altitude is reached. Aircraft will not leave loiter "
               "until heading toward the next waypoint if Heading Required is enabled.";
        const QByteArray takeoff = typeid(VTOLTakeoffWaypoint).name();
        const QString takeoffText = QStringLiteral("Vertical takeoff waypoint with specified heading and transition time");
        // VTOL takeoff keeps only param2 and param4: 9, 3, 9, 45 comes back as 0, 3, 0, 45.
        QTest::newRow("vtol takeoff") << 84 << Params{9, 3, 9, 45} << takeoff << 84 << Params{0, 3, 0, 45}
                                      << takeoffText;
        // The factory limits the heading mode to the range 0 to 4. Here 7 becomes 4, and in the
        // next row -1 becomes 0.
        QTest::newRow("vtol takeoff, heading mode above the range")
            << 84 << Params{0, 7, 0, 0} << takeoff << 84 << Params{0, 4, 0, 0} << takeoffText;
        QTest::newRow("vtol takeoff, heading mode below the range")
            << 84 << Params{0, -1, 0, 0} << takeoff << 84 << Params{0, 0, 0, 0} << takeoffText;
        // 2.5 is kept as given, which shows the limit does not round a value.
        QTest::newRow("vtol takeoff, heading mode inside the range")
            << 84 << Params{0, 2.5, 0, 0} << takeoff << 84 << Params{0, 2.5, 0, 0} << takeoffText;
        // VTOL land drops param2: the given 9 comes back as 0.
        QTest::newRow("vtol land") << 85 << Params{2, 9, 30, 180} << QByteArray(typeid(VTOLLandWaypoint).name())
                                   << 85 << Params{2, 0, 30, 180}
                                   << "Vertical landing waypoint with specified heading and transition time";
        const QString normalText = QStringLiteral(
            "Standard waypoint, aircraft will fly through this point at specified speed and altitude");
        // Unknown commands, including the neighbours of known ones and 65535, fall back to the
        // normal kind. That kind reports 16 and the parameters 0, 0, 0, NaN, dropping the given 1,
        // 2, 3, 4.
        for (int other : {0, 17, 22, 30, 32, 83, 86, 65535})
            QTest::addRow("command %d", other) << other << Params{1, 2, 3, 4} << normal << 16
                                               << Params{0, 0, 0, kNaN} << normalText;
    }
    void commandsMakeTheirKinds()
    {
        QFETCH(int, command);
        QFETCH(Params, given);
        QFETCH(QByteArray, kind);
        QFETCH(int, cmd);
        QFETCH(Params, carried);
        QFETCH(QString, description);

        // The arguments are seq 4, altitude 75.5, current true and autocontinue false, then the
        // four given parameters by position.
        const Kind made = WaypointFactory::createWaypoint(command, 4, kWhere, 75.5, true, false, given[0], given[1],
                                                          given[2], given[3]);
        // Dereferencing gives the dynamic type of the made kind. typeid(made) would only name the
        // shared_ptr type.
        QCOMPARE(QByteArray(typeid(*made).name()), kind);
        QCOMPARE(made->cmd(), cmd);
        QVERIFY2(sameParams(paramsOf(*made), carried), qPrintable(describe(paramsOf(*made))));
        QCOMPARE(made->getDescription(), description);

        // Flat, to the kind and back: the common fields stay, the parameters are what the kind carries.
        const Waypoint flat(4, kWhere, 75.5, command, given[0], given[1], given[2], given[3], true, false);
        // The round trip goes through the kind, so the flat item comes back with only the
        // parameters the kind keeps.
        const Waypoint back = WaypointAdapter::toLegacyWaypoint(*WaypointAdapter::fromLegacyWaypoint(flat));
        QCOMPARE(back.seq(), 4);
        QCOMPARE(back.position(), kWhere);
        QCOMPARE(back.altitude(), 75.5);
        // The result is compared with cmd, not command. For command 0, the flat item returns as
        // 16.
        QCOMPARE(back.command(), cmd);
        QVERIFY2(sameParams(paramsOf(back), carried), qPrintable(describe(paramsOf(back))));
        QCOMPARE(back.current(), true);
        QCOMPARE(back.autocontinue(), false);
    }

    // A bare command gives 0 to every own field, the normal kind's yaw included; only the
    // constructor's default (and the fallback for other commands) is NaN. A field keeps
    // what it was given even where the parameter is limited.
    void bareCommandsAgainstConstructorDefaults()
    {
        // A bare factory call gives zero to all four parameters.
        const Kind bare = WaypointFactory::createWaypoint(16, 0, kWhere, 120, false, false);
        QVERIFY(sameParams(paramsOf(*bare), {0, 0, 0, 0}));
        const NormalWaypoint constructed(0, kWhere, 120, false, false);
        // The constructor's default for param4 is NaN, unlike the factory's zero.
        QVERIFY(sameParams(paramsOf(constructed), {0, 0, 0, kNaN}));
        // Built with only the first two of its own fields, so xtrackLocation falls back to its
        // default.
        const LoiterToAltWaypoint loiter(0, kWhere, 120, false, false, 1, 50);
        QCOMPARE(loiter.xtrackLocation(), 0.0);

        // These are the same headings the factory rows limit to 4, 0 and 2.5. Built directly, each
        // one reads back as given.
        for (double heading : {7.0, -1.0, 2.5}) {
            const VTOLTakeoffWaypoint takeoff(0, kWhere, 30, false, false, heading, 0);
            QCOMPARE(takeoff.transitionHeading(), heading);
        }
    }

    // Every copy is a new item of the same kind in which only its own field differs.
    void copiesChangeOneFieldOnly_data()
    {
        // Columns: the original item, the copy to apply, the parameters expected on the copy, and
        // the altitude expected on the copy.
        QTest::addColumn<Kind>("original");
        QTest::addColumn<Copy>("copy");
        QTest::addColumn<Params>("expected");
        QTest::addColumn<double>("altitude");

        // Every original has seq 2, altitude 100 and both flags true, with parameters drawn from
        // 1, 2, 3, 4 where the kind takes them. Any unintended change shows against these values.
        // Land is built from 1, 2, 4, so it reads 1, 2, 0, 4. Takeoff from 2, 4 reads 0, 2, 0, 4.
        // VTOL land from 1, 3, 4 reads 1, 0, 3, 4.
        const auto normal = std::make_shared<NormalWaypoint>(2, kWhere, 100, true, true, 1, 2, 3, 4);
        const auto loiter = std::make_shared<LoiterTimeWaypoint>(2, kWhere, 100, true, true, 1, 2, 3, 4);
        const auto land = std::make_shared<LandWaypoint>(2, kWhere, 100, true, true, 1, 2, 4);
        const auto loiterAlt = std::make_shared<LoiterToAltWaypoint>(2, kWhere, 100, true, true, 1, 2, 4);
        const auto takeoff = std::make_shared<VTOLTakeoffWaypoint>(2, kWhere, 100, true, true, 2, 4);
        const auto vtolLand = std::make_shared<VTOLLandWaypoint>(2, kWhere, 100, true, true, 1, 3, 4);
        const auto rtl = std::make_shared<RTLWaypoint>(2, kWhere, 100, true, true);
        // One altitude copy through the base class is shared by rows of several kinds. It changes
        // altitude to 50 and leaves the parameters alone.
        const Copy altitude = [](const BaseWaypoint &kind) { return kind.copyWithAltitude(50); };

        // For example, a hold time of 9 on 1, 2, 3, 4 gives 9, 2, 3, 4.
        QTest::newRow("hold time") << Kind(normal) << as<NormalWaypoint>([](auto &k) { return k.copyWithHoldTime(9); })
                                   << Params{9, 2, 3, 4} << 100.0;
        QTest::newRow("accept radius") << Kind(normal)
                                       << as<NormalWaypoint>([](auto &k) { return k.copyWithAcceptRadius(9); })
                                       << Params{1, 9, 3, 4} << 100.0;
        // The negative -9 is kept as given; the copy does not limit it.
        QTest::newRow("pass radius") << Kind(normal)
                                     << as<NormalWaypoint>([](auto &k) { return k.copyWithPassRadius(-9); })
                                     << Params{1, 2, -9, 4} << 100.0;
        QTest::newRow("waypoint altitude") << Kind(normal) << altitude << Params{1, 2, 3, 4} << 50.0;
        QTest::newRow("loiter time") << Kind(loiter)
                                     << as<LoiterTimeWaypoint>([](auto &k) { return k.copyWithLoiterTime(9); })
                                     << Params{9, 2, 3, 4} << 100.0;
        QTest::newRow("loiter heading") << Kind(loiter)
                                        << as<LoiterTimeWaypoint>([](auto &k) { return k.copyWithHeadingRequired(0); })
                                        << Params{1, 0, 3, 4} << 100.0;
        QTest::newRow("loiter radius") << Kind(loiter)
                                       << as<LoiterTimeWaypoint>([](auto &k) { return k.copyWithRadius(-9); })
                                       << Params{1, 2, -9, 4} << 100.0;
        QTest::newRow("loiter exit") << Kind(loiter)
                                     << as<LoiterTimeWaypoint>([](auto &k) { return k.copyWithXtrackLocation(0); })
                                     << Params{1, 2, 3, 0} << 100.0;
        // Land still reads param3 as 0 after the copy, since the kind carries no such field.
        QTest::newRow("abort altitude") << Kind(land)
                                        << as<LandWaypoint>([](auto &k) { return k.copyWithAbortAltitude(9); })
                                        << Params{9, 2, 0, 4} << 100.0;
        QTest::newRow("precision mode") << Kind(land)
                                        << as<LandWaypoint>([](auto &k) { return k.copyWithPrecisionLandMode(1); })
                                        << Params{1, 1, 0, 4} << 100.0;
        QTest::newRow("landing yaw") << Kind(land) << as<LandWaypoint>([](auto &k) { return k.copyWithYawAngle(90); })
                                     << Params{1, 2, 0, 90} << 100.0;
        QTest::newRow("landing altitude") << Kind(land) << altitude << Params{1, 2, 0, 4} << 50.0;
        // The loiter-to-altitude heading sits in param1, so 0 replaces the 1 there.
        QTest::newRow("loiter-to-altitude heading")
            << Kind(loiterAlt) << as<LoiterToAltWaypoint>([](auto &k) { return k.copyWithHeadingRequired(0); })
            << Params{0, 2, 0, 4} << 100.0;
        QTest::newRow("loiter-to-altitude radius")
            << Kind(loiterAlt) << as<LoiterToAltWaypoint>([](auto &k) { return k.copyWithRadius(9); })
            << Params{1, 9, 0, 4} << 100.0;
        QTest::newRow("loiter-to-altitude exit")
            << Kind(loiterAlt) << as<LoiterToAltWaypoint>([](auto &k) { return k.copyWithXtrackLocation(0); })
            << Params{1, 2, 0, 0} << 100.0;
        QTest::newRow("transition heading")
            << Kind(takeoff) << as<VTOLTakeoffWaypoint>([](auto &k) { return k.copyWithTransitionHeading(3); })
            << Params{0, 3, 0, 4} << 100.0;
        QTest::newRow("takeoff yaw") << Kind(takeoff)
                                     << as<VTOLTakeoffWaypoint>([](auto &k) { return k.copyWithYawAngle(9); })
                                     << Params{0, 2, 0, 9} << 100.0;
        QTest::newRow("land behaviour") << Kind(vtolLand)
                                        << as<VTOLLandWaypoint>([](auto &k) { return k.copyWithLandBehavior(2); })
                                        << Params{2, 0, 3, 4} << 100.0;
        QTest::newRow("approach altitude")
            << Kind(vtolLand) << as<VTOLLandWaypoint>([](auto &k) { return k.copyWithApproachAltitude(9); })
            << Params{1, 0, 9, 4} << 100.0;
        QTest::newRow("vtol landing yaw") << Kind(vtolLand)
                                          << as<VTOLLandWaypoint>([](auto &k) { return k.copyWithYawAngle(9); })
                                          << Params{1, 0, 3, 9} << 100.0;
        // A return to launch copy keeps its four zeros; only the altitude moves.
        QTest::newRow("return altitude") << Kind(rtl) << altitude << Params{0, 0, 0, 0} << 50.0;
    }
    void copiesChangeOneFieldOnly()
    {
        QFETCH(Kind, original);
        QFETCH(Copy, copy);
        QFETCH(Params, expected);
        QFETCH(double, altitude);

        // Snapshot of the original's parameters, taken before the copy, to prove the copy leaves
        // the original unchanged.
        const Params before = paramsOf(*original);
        const Kind copied = copy(*original);
        // The copy must be a new object, not the same shared pointer handed back.
        QVERIFY(copied != original);
        // The copy must keep the original's dynamic kind, not fall back to the base class.
        QVERIFY(typeid(*copied) == typeid(*original));
        QCOMPARE(copied->seq(), 2);
        QCOMPARE(copied->position(), kWhere);
        QCOMPARE(copied->altitude(), altitude);
        QVERIFY(copied->current());
        QVERIFY(copied->autocontinue());
        QVERIFY2(sameParams(paramsOf(*copied), expected), qPrintable(describe(paramsOf(*copied))));
        QVERIFY(sameParams(paramsOf(*original), before));
        // Checked even in the altitude rows: the original stays at 100 while the copy reads 50.
        QCOMPARE(original->altitude(), 100.0);
    }

    // copyWith takes designated initializers. Any field left out keeps the item's value, so an
    // empty call gives an equal item.
    void copyWithReplacesOnlyTheGivenFields()
    {
        const Waypoint item(1, kWhere, 80, 19, 30, 1, -60, 0, true, true);
        QCOMPARE(item.copyWith(), item);

        const QGeoCoordinate elsewhere(22.6, 114.0);
        QCOMPARE(item.copyWith({.seq = 3}), Waypoint(3, kWhere, 80, 19, 30, 1, -60, 0, true, true));
        QCOMPARE(item.copyWith({.position = elsewhere}), Waypoint(1, elsewhere, 80, 19, 30, 1, -60, 0, true, true));
        // Two fields changed in one call; all the others stay.
        QCOMPARE(item.copyWith({.current = false, .autocontinue = false}),
                 Waypoint(1, kWhere, 80, 19, 30, 1, -60, 0, false, false));
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Whole numbers print with ".0", NaN prints as "NaN", and a frame of 3 appears although
        // the constructor was not given one.
        QTest::newRow("waypoint, whole numbers and NaN")
            << Waypoint(0, QGeoCoordinate(22.5, 114), 120, 16, 0, 2, -3.5, kNaN, true, false).toString()
            << "Waypoint{seq: 0, position: (22.5, 114.0), altitude: 120.0, command: 16, param1: 0.0, param2: 2.0, "
               "param3: -3.5, param4: NaN, current: true, autocontinue: false, frame: 3}";
        // Fractions print in their shortest form, such as 0.1 and 1e-7, not in fixed notation.
        QTest::newRow("waypoint, shortest fractions")
            << Waypoint(12, QGeoCoordinate(-33.8688, 151.2093), 0.1, 21, 1e-7, 0, 0, 0, false, true).toString()
            << "Waypoint{seq: 12, position: (-33.8688, 151.2093), altitude: 0.1, command: 21, param1: 1e-7, "
               "param2: 0.0, param3: 0.0, param4: 0.0, current: false, autocontinue: true, frame: 3}";
        // A kind's text lists only the common fields and cmd; its parameters do not appear.
        QTest::newRow("kind") << VTOLLandWaypoint(7, QGeoCoordinate(22.5, 114), 45, false, false, 1, 30, 0).toString()
                              << "BaseWaypoint{seq: 7, lat: 22.5, lon: 114.0, alt: 45.0, cmd: 85}";
    }
    void textForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

private:
    // One environment lives as long as the test object, and init resets its locale before each
    // test.
    TestEnvironment m_env;
};

// The .moc include follows because this Q_OBJECT class is defined in a .cpp file rather than a
// header.
NIMBREL_TEST_CLASS(TestWaypointKinds)
#include "tst_waypoint_kinds.moc"
