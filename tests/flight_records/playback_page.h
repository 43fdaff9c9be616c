#pragma once

#include "flight_playback_controller.h"
#include "manual_animation_clock.h"
#include "records_page.h"
#include "state_wait.h"

// The playback page in the real window, entered from the record list over a store that a
// RecorderRig's store holds, playing on a manual frame clock.
struct PlaybackPage
{
    RecordsPage records;
    ManualAnimationClock clock;

    RecorderRig &rig() { return records.rig; }
    FlightPlaybackController *controller() const { return nimbrel::Registry::find<FlightPlaybackController>(); }
    QString route() const { return nimbrel::Router::instance()->current(); }

    // A flight stored as it is given: `count` samples `stepMs` apart from the rig's clock,
    // moving north by 1e-4 degrees each, with their index in the altitude above home.
    QString storeFlight(int count, int stepMs = 100, const QString &id = QStringLiteral("flight"))
    {
        DatabaseService *database = rig().database;
        if (!database->createFlightRecord(id, rig().now))
            return {};
        for (int i = 0; i < count; ++i) {
            FlightDataPoint point;
            point.timestamp = rig().now.addMSecs(qint64(i) * stepMs);
            point.position = QGeoCoordinate(47.5 + 1e-4 * i, 8.5);
            point.satelliteCount = 12;
            point.absoluteAltitude = 500 + i;
            point.relativeAltitude = i;
            point.groundSpeed = 60;
            point.heading = 10;
            point.batteryVoltage = 16.2;
            point.batteryLevel = 80;
            point.rssi = 96;
            point.linkQuality = 98;
            point.armed = true;
            database->insertDataPoint(id, point);
        }
        database->updateFlightMetadata(id, rig().now.addMSecs(qint64(count) * stepMs), count * stepMs / 1000, 120.5,
                                       72.25, 1234.56);
        return database->flush() ? id : QString();
    }
    void storeSamples(const QString &id, const QList<FlightDataPoint> &points)
    {
        QVERIFY(rig().database->createFlightRecord(id, rig().now));
        for (const FlightDataPoint &point : points)
            rig().database->insertDataPoint(id, point);
        QVERIFY(rig().database->flush());
    }

    // Opens the record list, then the playback with `argument`; true once it shows (or has
    // closed again).
    bool open(const QVariant &argument, const QString &locale = QStringLiteral("en_US"))
    {
        records.open(locale);
        if (!nimbrel::Router::instance()->push(QStringLiteral("/flight_playback"), argument))
            return false;
        FlightPlaybackController *playback = controller();
        if (!playback)
            return false;
        playback->setClock(&clock);
        // The page's content is made over a few frames once the record is in.
        const auto shown = [this] {
            FlightPlaybackController *playback = controller();
            return !playback
                || (!playback->isLoading() && (playback->trackPoints()->count() == 0
                                            || item(QStringLiteral("dataItem_flight.playback.flight_time"))));
        };
        return QTest::qWaitFor(shown, nimbrel::test::kStateWaitMs) && settled();
    }
    // No page transition under way (the page stack takes no input meanwhile).
    bool settled() const
    {
        QObject *stack = nullptr;
        for (QObject *child : records.window()->findChildren<QObject *>())
            if (child->inherits("QQuickStackView"))
                stack = child;
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); },
                                        nimbrel::test::kStateWaitMs);
    }

    QQuickItem *item(const QString &name) const { return records.rig.env.findItem(name); }
    bool shows(const QString &name) const { return records.shows(name); }
    // The value text of the side panel's item `key`.
    QString dataValue(const QString &key) const
    {
        QQuickItem *found = item(QStringLiteral("dataItem_") + key);
        auto *value = found ? found->findChild<QQuickItem *>(QStringLiteral("dataValue")) : nullptr;
        return value ? value->property("text").toString() : QString();
    }
};
