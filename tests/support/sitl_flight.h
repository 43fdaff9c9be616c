#pragma once

#include "sitl_observer.h"
#include "sitl_process.h"
#include "test_environment.h"
#include "ui_util.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <memory>

class ConnectionService;
class QQuickWindow;
class TelemetryData;
class TelemetryService;

// The real station flown against ArduPlane SITL: the window on "/home", whose binding
// registers every service as the program does, linked to the aircraft's SERIAL0 (TCP, or
// UDP when the aircraft is started as a UDP client), and the test's own observer on
// SERIAL1. One per test program, for several cases; it prints the wall time the
// aircraft ran when it goes.
class SitlFlight
{
public:
    enum class Link { tcp, udp };

    SitlFlight();
    ~SitlFlight();

    // Starts the aircraft, links the station and the observer, and waits for the
    // aircraft's GPS fix. False, with the aircraft's output, when any step fails.
    bool start(Link link = Link::tcp);
    // The station's parameter list is complete and as long as the aircraft's.
    bool waitForParameters();
    // Stops the aircraft; gives the seconds it ran.
    double stopAircraft();
    // Seconds since the station's link came up: what its flight record spans.
    double linkedSeconds() const { return m_linked.elapsed() / 1000.0; }

    SitlProcess &aircraft() { return m_aircraft; }
    SitlObserver &observer() { return m_observer; }
    TestEnvironment &env() { return m_env; }
    TelemetryService *service() const;
    TelemetryData *record() const;
    ConnectionService *connection() const;
    QQuickWindow *window() const;
    struct Toast
    {
        UiUtil::ToastKind kind;
        QString title;
        QString message;
    };
    // The station's toasts so far, in order.
    QList<Toast> toasts() const;
    // Waits for the toast after the first `seen` ones; a toast of no text when none comes.
    Toast toastAfter(qsizetype seen) const;
    // A toast of `kind` so far whose title or message holds `part`.
    bool anyToastSays(const QString &part, UiUtil::ToastKind kind) const;
    // The aircraft's status texts the station took in, in order.
    QStringList stationStatusTexts() const;

private:
    bool linkStation(Link link, quint16 udpPort);

    TestEnvironment m_env;
    SitlProcess m_aircraft;
    SitlObserver m_observer;
    QSignalSpy m_toasts;
    QElapsedTimer m_linked;
};
