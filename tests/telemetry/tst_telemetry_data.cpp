/*
 * Exercises TelemetryData on its own, calling its update methods directly and reading properties
 * back. The track grows only with enough satellites and a whole-metre move from the last kept
 * point. The tests also check values derived from other fields, the rule that a property notifies
 * on its first assignment and on real changes, the 50-entry status history and parameters kept by
 * name. clear is checked through the meta-object against a fresh record, and the JSON export is
 * checked for its size.
 */
#include "telemetry_data.h"
#include "telemetry_fixtures.h"
#include "test_suite.h"
#include "write_property.h"

#include <GeographicLib/Geodesic.hpp>
#include <QMetaProperty>
#include <QSignalSpy>
#include <cmath>
#include <limits>

namespace {

// The point `metres` north-east of `from` on the WGS-84 ellipsoid.
QGeoCoordinate moved(const QGeoCoordinate &from, double metres)
{
    double latitude, longitude;
    // Solves the direct geodesic problem from the start point at azimuth 45° over the given
    // distance.
    GeographicLib::Geodesic::WGS84().Direct(from.latitude(), from.longitude(), 45, metres, latitude, longitude);
    return {latitude, longitude};
}

// A value of the property's type that differs from the initial one.
QVariant otherValue(const QMetaProperty &property)
{
    // Each branch returns a value unlike a new record's, so the effect of clear is visible.
    // Unlisted types fall through to an invalid QVariant, which makes clearKeepsExactlyFourFields
    // fail with the property's name.
    switch (property.typeId()) {
    case QMetaType::Double:
        return 42.5;
    case QMetaType::Int:
        return 7;
    case QMetaType::Bool:
        return true;
    case QMetaType::QString:
        return QStringLiteral("changed");
    case QMetaType::QVariantMap:
        return QVariantMap{{QStringLiteral("GPS"), true}};
    case QMetaType::QVariantList:
        return QVariantList{QVariantMap{{QStringLiteral("text"), QStringLiteral("hello")}}};
    case QMetaType::QVariant:
        return QVariantMap{{QStringLiteral("compassId"), 1}};
    default:
        break;
    }
    if (property.metaType() == QMetaType::fromType<QGeoCoordinate>())
        return QVariant::fromValue(QGeoCoordinate(1, 2));
    if (property.metaType() == QMetaType::fromType<QList<int>>())
        return QVariant::fromValue(QList<int>{1500, 1500});
    if (property.metaType() == QMetaType::fromType<QList<Waypoint>>())
        return QVariant::fromValue(QList<Waypoint>{Waypoint(0, {1, 2}, 50, 16, 0, 0, 0, 0, false, true)});
    return {};
}

} // namespace

class TestTelemetryData : public QObject
{
    Q_OBJECT

private slots:
    void track_data()
    {
        QTest::addColumn<int>("satellites");
        QTest::addColumn<QList<double>>("steps"); // metres from the previous position; NaN: a position out of range
        // The number of track rows expected after all steps.
        QTest::addColumn<int>("points");

        // With 3 satellites positions still update, but the track never grows.
        QTest::newRow("3 satellites extend nothing") << 3 << QList<double>{0, 100} << 0;
        // The first fix always starts the track.
        QTest::newRow("the first point, whatever its distance") << 4 << QList<double>{0} << 1;
        // Distances are rounded to whole metres, and a point is added only when the rounded value
        // is 2 or more: 1.4 → 1 adds none, 1.6 → 2 adds one.
        QTest::newRow("1.4 m rounds to 1: no new point") << 4 << QList<double>{0, 1.4} << 1;
        QTest::newRow("1.6 m rounds to 2: a new point") << 4 << QList<double>{0, 1.6} << 2;
        QTest::newRow("just under 1.5 m: no new point") << 4 << QList<double>{0, 1.499} << 1;
        QTest::newRow("just over 1.5 m: a new point") << 4 << QList<double>{0, 1.501} << 2;
        // Steps 1, 1, 1: the second position is 1 m from the kept start (no point), the third is 2
        // m from it (a point), and the fourth is 1 m from that new point (no point), 2 in all.
        QTest::newRow("steps measured from the last point kept") << 4 << QList<double>{0, 1.0, 1.0, 1.0} << 2;
        // Latitude 95 gives no distance and no point; the next 5 m step is measured from the kept
        // point and adds one.
        QTest::newRow("an incomputable distance appends nothing")
            << 4 << QList<double>{0, std::numeric_limits<double>::quiet_NaN(), 5} << 2;
    }

    void track()
    {
        QFETCH(int, satellites);
        QFETCH(QList<double>, steps);
        QFETCH(int, points);

        TelemetryData record;
        record.updateSatelliteCount(satellites);
        QSignalSpy appended(record.trackPoints(), &TrackModel::appended);
        QGeoCoordinate position(47.3977, 8.5456);
        for (const double step : steps) {
            if (std::isnan(step)) {
                // position is not moved, so the next step starts from the last valid point.
                record.updatePosition(QGeoCoordinate(95, 8.5456)); // no latitude: no distance
                continue;
            }
            position = moved(position, step);
            record.updatePosition(position);
            // Every valid position is stored, whatever the track does.
            QCOMPARE(record.position(), position);
        }
        QCOMPARE(record.trackPoints()->count(), points);
        QCOMPARE(appended.count(), points);
        if (points > 0)
            QCOMPARE(appended.last().at(0).toInt(), points - 1);
    }

    void trackLengthIsGeodesic()
    {
        TelemetryData record;
        record.updateSatelliteCount(10);
        const QGeoCoordinate start(47.3977, 8.5456);
        record.updatePosition(start);
        record.updatePosition(moved(start, 250));
        record.updatePosition(moved(moved(start, 250), 750.25));
        // Each segment is rounded on its own: 250 + 750 = 1000.
        QCOMPARE(record.trackPoints()->lengthMetres(), 1000.0); // whole metres per segment

        // clear resets the model with one signal, emptying both its rows and its length.
        QSignalSpy cleared(record.trackPoints(), &TrackModel::reset);
        record.clear();
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(record.trackPoints()->count(), 0);
        QCOMPARE(record.trackPoints()->lengthMetres(), 0.0);
    }

    void copiedAndCombinedFields()
    {
        TelemetryData record;
        record.updateBatteryVoltage(12.6);
        QCOMPARE(record.batteryVoltage(), 12.6);
        // 12.6 / 4 = 3.15.
        QCOMPARE(record.cellVoltage(), 3.15); // always four cells
        record.updateGroundSpeed(36);
        QCOMPARE(record.speed(), 36.0);
        QCOMPARE(record.groundSpeed(), 36.0);
        record.updateSignal(80, 65);
        QCOMPARE(record.rcSignal(), 80.0);
        QCOMPARE(record.signalStrength(), 65.0);
        // The board temperature is SCALED_PRESSURE's: the system status leaves it alone.
        record.updateBoardTemperature(40.5);
        record.updateSystemStatus(30, 5.1);
        QCOMPARE(record.boardTemperature(), 40.5);
        record.setBatteryCycles(12);
        // Setting the extended info resets the cycle count set just before and takes 600 as the
        // remaining flight time.
        record.updateBatteryExtendedInfo(2200, 600, 31.5);
        QCOMPARE(record.batteryCycles(), 0);
        QCOMPARE(record.remainingFlightTime(), 600.0);
    }

    void notifiesOnChangeAndFirstAssignment()
    {
        TelemetryData record;
        QSignalSpy changed(&record, &TelemetryData::pitchChanged);
        // This notifies although 0 equals the initial value.
        record.updatePitch(0); // equal to the initial value, but the first assignment
        record.updatePitch(0);
        record.updatePitch(2.5);
        record.updatePitch(2.5);
        // One notification for the first 0 and one for 2.5; the repeats are silent.
        QCOMPARE(changed.count(), 2);
        QSignalSpy nan(&record, &TelemetryData::rollChanged);
        record.updateRoll(std::numeric_limits<double>::quiet_NaN());
        record.updateRoll(std::numeric_limits<double>::quiet_NaN());
        // NaN counts as equal to NaN, so the second NaN is silent.
        QCOMPARE(nan.count(), 1);
    }

    void statusTextsKeepTheNewest50()
    {
        TelemetryData record;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        for (int i = 1; i <= 51; ++i)
            record.updateStatusText(QStringLiteral("text %1").arg(i), i % 8);
        // The oldest entry, "text 1", was dropped.
        QCOMPARE(record.statusMessages().size(), 50);
        const QVariantMap first = record.statusMessages().first().toMap();
        const QVariantMap last = record.statusMessages().last().toMap();
        QCOMPARE(first.value("text").toString(), QStringLiteral("text 2"));
        QCOMPARE(last.value("text").toString(), QStringLiteral("text 51"));
        QCOMPARE(last.value("severity").toInt(), 51 % 8);
        // The timestamp is taken at insertion, in milliseconds since the epoch.
        QVERIFY(last.value("timestamp").toLongLong() >= before);
        QCOMPARE(record.statusText(), QStringLiteral("text 51"));
        QCOMPARE(record.statusSeverity(), 51 % 8);
    }

    void parameterReplacedInPlace()
    {
        TelemetryData record;
        QSignalSpy changed(&record, &TelemetryData::parametersChanged);
        // parameterStored carries the index and whether the name was new.
        QSignalSpy stored(&record, &TelemetryData::parameterStored);
        record.updateParameter({.name = QStringLiteral("THR_MAX"), .value = 75});
        record.updateParameter({.name = QStringLiteral("ARSPD_FBW_MIN"), .value = 9});
        record.updateParameter({.name = QStringLiteral("THR_MAX"), .value = 80});
        // An unchanged value still notifies.
        record.updateParameter({.name = QStringLiteral("ARSPD_FBW_MIN"), .value = 9}); // an answering re-read notifies too
        QCOMPARE(changed.count(), 4);
        // The first two names are appended at 0 and 1 (new); the repeats replace in place (not
        // new).
        const QList<QList<QVariant>> entries{{qsizetype(0), true}, {qsizetype(1), true},
                                             {qsizetype(0), false}, {qsizetype(1), false}};
        QCOMPARE(QList<QList<QVariant>>(stored), entries);
        QCOMPARE(record.parameters().size(), 2);
        QCOMPARE(record.parameters().at(0).name, QStringLiteral("THR_MAX"));
        QCOMPARE(record.parameters().at(0).value, 80.0);
        QCOMPARE(record.parameterIndex(QStringLiteral("ARSPD_FBW_MIN")), 1);
        QCOMPARE(record.parameterIndex(QStringLiteral("MISSING")), -1);

        // clear drops the parameters and their name index, so the next parameter lands at 0.
        record.clear();
        QVERIFY(record.parameters().isEmpty());
        QCOMPARE(record.parameterIndex(QStringLiteral("THR_MAX")), -1);
        record.updateParameter({.name = QStringLiteral("ARSPD_FBW_MIN"), .value = 10});
        QCOMPARE(record.parameterIndex(QStringLiteral("ARSPD_FBW_MIN")), 0);
    }

    // Only 0 and 0 means that no range is known: a range may end or start at 0.
    void parameterRange_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("hasRange");
        QTest::newRow("none") << 0.0 << 0.0 << false;
        QTest::newRow("from 0") << 0.0 << 100.0 << true;
        QTest::newRow("up to 0") << -256.0 << 0.0 << true;
        QTest::newRow("both nonzero") << -0.1745 << 0.1745 << true;
    }

    void parameterRange()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, hasRange);
        // hasRange is false only when both bounds are 0.
        QCOMPARE((Parameter{.name = QStringLiteral("P"), .min = min, .max = max}.hasRange()), hasRange);
    }

    // Every field back to a new record's value, but the four that outlive a link.
    void clearKeepsExactlyFourFields()
    {
        const QSet<QByteArray> kept{"totalWaypoints", "magCalProgress", "magCalReport", "accelCalPosition"};
        // A fresh record supplies the expected value of every field except the four kept.
        const TelemetryData initial;
        TelemetryData record;
        const QMetaObject *meta = record.metaObject();
        QVariantMap filled;
        // propertyOffset skips the properties inherited from QObject.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // Read-only properties are not filled, but they are still checked after clear.
            if (!nimbrel::canWriteProperty(&record, property.name()))
                continue;
            const QVariant value = otherValue(property);
            QVERIFY2(value.isValid(), property.name());
            QVERIFY2(nimbrel::writeProperty(&record, property.name(), value), property.name());
            // Stores what the record reports, so the kept fields are compared with the value it
            // actually held.
            filled.insert(property.name(), property.read(&record));
        }
        // State without a writable property is filled through update methods: a parameter, a track
        // point (8 satellites and a position) and a current waypoint.
        record.updateParameter({.name = QStringLiteral("THR_MAX"), .value = 75});
        record.updateSatelliteCount(8);
        record.updatePosition(QGeoCoordinate(47, 8));
        record.updateCurrentWaypoint(Waypoint(3, {47, 8}, 100, 16, 0, 0, 0, 0, true, true));

        record.clear();

        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // The track model pointer stays the same object; its rows are checked after the loop.
            if (property.metaType() == QMetaType::fromType<TrackModel *>())
                continue;
            const QVariant expected = kept.contains(property.name()) ? filled.value(property.name())
                                                                     : property.read(&initial);
            const QVariant value = property.read(&record);
            // QVariant equality fails for NaN, so two NaNs count as a match.
            const bool bothNan = value.typeId() == QMetaType::Double && std::isnan(value.toDouble())
                                 && std::isnan(expected.toDouble());
            QVERIFY2(bothNan || value == expected, property.name());
        }
        QCOMPARE(record.trackPoints()->count(), 0);
        QCOMPARE(record.flightMode(), QStringLiteral("UNKNOWN"));
        QCOMPARE(record.landedState(), QStringLiteral("UNKNOWN"));
        QCOMPARE(record.gpsFixType(), QStringLiteral("NO_GPS"));
        QVERIFY(record.currentWaypoint().isNull());
    }

    void exportsFortyFourFields()
    {
        TelemetryData record;
        record.updatePosition(QGeoCoordinate(47.5, 8.25));
        const QVariantMap json = record.toJson();
        // 44 keys, with the position split into latitude and longitude.
        QCOMPARE(json.size(), 44);
        QCOMPARE(json.value("latitude").toDouble(), 47.5);
        QCOMPARE(json.value("longitude").toDouble(), 8.25);
        QCOMPARE(json.value("flightMode").toString(), QStringLiteral("UNKNOWN"));
    }
};

NIMBREL_TEST_CLASS(TestTelemetryData)
#include "tst_telemetry_data.moc"
