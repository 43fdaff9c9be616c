#pragma once

#include "fake_vehicle.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QTimer>
#include <chrono>

// ArduPlane in a simple flight model, speaking through a FakeVehicle. It boots in
// INITIALISING, finds its GPS a few seconds later and sets home there (HOME_POSITION),
// and refuses to arm before that ("PreArm: GPS 1: Bad fix"). Armed, it flies by its mode:
// AUTO and TAKEOFF take off and fly the vehicle's mission (its end, or an RTL item, brings
// it home; a LAND item lands it and disarms), RTL flies home and circles it, LOITER and
// CIRCLE circle where it is, GUIDED flies to the reposition target and circles it, and the
// other modes hold heading and height. It streams what ArduPlane sends at its default
// rates, WIND and SCALED_PRESSURE among them, and ATTITUDE at the interval asked for.
class SimulatedArduPlane : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QGeoCoordinate home{-35.3632621, 149.1652374};
        double homeAltitude = 584; // m above sea level
        // Arms itself in AUTO once its GPS has a fix, and flies the mission.
        bool flyByItself = true;
        // A failing pre-arm check once the GPS has its fix ("PreArm: ..."); none when empty.
        QString armingCheckFailure;
        // The sticks and switches move through their travel, as for a radio calibration.
        bool movingSticks = false;
        double speedup = 1; // simulated seconds per second
        std::chrono::milliseconds step{50};
    };

    SimulatedArduPlane(FakeVehicle &vehicle, const Options &options, QObject *parent = nullptr);

    // The mission flown when none has been uploaded: home, a take-off, a circuit of about
    // 3.5 km and a landing back at home.
    static QList<nimbrel::mavlink::MissionItemInt> circuit(const QGeoCoordinate &home);

    void start();
    QGeoCoordinate position() const { return m_position; }
    double relativeAltitude() const { return m_altitude - m_options.homeAltitude; }
    bool airborne() const { return m_airborne; }

private:
    struct Guidance
    {
        double bearing = 0;     // degrees
        double altitude = 0;    // m above home
        double airspeed = 0;    // m/s
        bool onGround = false;  // stay on the ground (no take-off)
    };

    void tick();
    void boot(double t);
    Guidance guidance();
    Guidance autoGuidance();
    Guidance towards(const QGeoCoordinate &target, double altitude) const;
    Guidance circling(const QGeoCoordinate &centre, double altitude) const;
    void nextItem();
    void fly(const Guidance &guidance, double dt);
    void land(double dt);
    void stream();
    void sendPosition();
    void sendStatus();
    void sendRcChannels();
    void movedSticks(nimbrel::mavlink::RcChannels &channels) const;

    FakeVehicle &m_vehicle;
    const Options m_options;
    QTimer m_timer;
    int m_ticks = 0;
    double m_time = 0; // s since boot

    bool m_gpsFix = false;
    QGeoCoordinate m_position;
    double m_altitude = 0;    // m above sea level
    double m_heading = 90;    // degrees
    double m_airspeed = 0;    // m/s
    double m_groundspeed = 0; // m/s
    double m_course = 90;     // degrees
    double m_climb = 0;       // m/s
    double m_roll = 0;        // degrees
    double m_pitch = 0;       // degrees
    int m_throttle = 0;       // percent
    double m_usedMah = 0;
    double m_current = 0;     // A
    bool m_airborne = false;
    bool m_wasArmed = false;
    uint32_t m_lastMode = 0;
    QGeoCoordinate m_circleCentre;
    int m_seq = 1;            // the mission item flown in AUTO
    bool m_landing = false;
};
