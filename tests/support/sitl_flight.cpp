/*
 * Drives the real station against an ArduPlane SITL process. The constructor brings up the store
 * and the window on /home with a scripted position source. start() launches the aircraft, links
 * the station over TCP or UDP, connects the observer to SERIAL1 and waits for a GPS fix. A signal
 * spy on UiUtil's toastRequested keeps every toast raised after construction, in order. The
 * remaining methods reach the station's services through the registry.
 */
#include "sitl_flight.h"

#include "app_state.h"
#include "connection_service.h"
#include "connection_state.h"
#include "location_util.h"
#include "registry.h"
#include "scripted_position_source.h"
#include "state_wait.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "ui_util.h"

#include <QQuickWindow>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>

namespace {

constexpr uint32_t kGpsRawInt = 24;

// Binding port 0 on localhost lets the system pick a free port; the probe closes on return,
// leaving that port for the aircraft, and 0 comes back when the bind fails.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

} // namespace

SitlFlight::SitlFlight() : m_toasts(UiUtil::instance(), &UiUtil::toastRequested)
{
    LocationUtil::setSourceFactory(ScriptedPositionSource::factory());
    m_env.openStore();
    AppState::instance()->setLanguage(AppEnums::Language::english);
    m_env.startWindow(QStringLiteral("/home"));
    m_env.useLocale(QStringLiteral("en_US"));
}

SitlFlight::~SitlFlight()
{
    if (m_aircraft.running())
        stopAircraft();
}

bool SitlFlight::start(Link link)
{
    // Port 0 leaves the aircraft's SERIAL0 on TCP, while a UDP link gives it a free local port to
    // send to.
    const quint16 udpPort = link == Link::udp ? freeUdpPort() : 0;
    const bool linked = QTest::qWaitForWindowExposed(window(), nimbrel::test::kStateWaitMs)
                        && m_aircraft.start({.serial0UdpPort = udpPort}) && linkStation(link, udpPort);
    // The clock behind linkedSeconds() starts here whether or not the link came up.
    m_linked.start();
    if (!linked || !m_aircraft.waitForLog(QStringLiteral("SERIAL1 on TCP port"))
        || !m_observer.connectTo(m_aircraft.serialPort(1))) {
        qWarning("the station or the observer found no aircraft:\n%s", qPrintable(m_aircraft.log()));
        return false;
    }
    // GPS_RAW_INT is asked for every 200000 µs, five a second; latest(false) only looks without
    // waiting, so the outer wait keeps polling until a fix type of 3 or more arrives.
    const bool fixed = m_observer.requestInterval(kGpsRawInt, 200000) && QTest::qWaitFor([this] {
        const auto gps = m_observer.latest<nimbrel::mavlink::GpsRawInt>(false);
        return gps && gps->fix_type >= 3;
    }, nimbrel::test::kStateWaitMs);
    if (!fixed)
        qWarning("the aircraft found no GPS fix:\n%s", qPrintable(m_aircraft.log()));
    return fixed;
}

bool SitlFlight::linkStation(Link link, quint16 udpPort)
{
    ConnectionService *const connector = connection();
    bool finished = false;
    if (link == Link::tcp) {
        connector->updateTcpHost(QStringLiteral("127.0.0.1"));
        connector->updateTcpPort(QString::number(m_aircraft.serialPort(0)));
        connector->connectTcp(0, [&finished] { finished = true; });
    } else {
        connector->updateUdpHost(QStringLiteral("127.0.0.1"));
        connector->updateUdpPort(QString::number(udpPort));
        connector->connectUdp(0, [&finished] { finished = true; });
    }
    // qWaitFor runs the event loop, which is where the connect callback gets to set finished;
    // after that the link must also report connected and the telemetry status must reach live.
    return QTest::qWaitFor([&] { return finished; }, nimbrel::test::kStateWaitMs)
        && connector->connectionState()->isConnected()
        && QTest::qWaitFor([this] { return service()->linkStatus() == TelemetryService::LinkStatus::live; },
                           nimbrel::test::kStateWaitMs);
}

bool SitlFlight::waitForParameters()
{
    const auto count = m_observer.parameterCount();
    // Without a count from the observer this fails at once; otherwise the station's list must be
    // complete and exactly that long.
    return count && QTest::qWaitFor([&] {
        return record()->parameterListComplete() && record()->parameters().size() == *count;
    }, nimbrel::test::kStateWaitMs);
}

double SitlFlight::stopAircraft()
{
    m_observer.disconnectFromAircraft();
    return m_aircraft.stop();
}

TelemetryService *SitlFlight::service() const
{
    return nimbrel::Registry::find<TelemetryService>();
}

TelemetryData *SitlFlight::record() const
{
    return service()->telemetryData();
}

ConnectionService *SitlFlight::connection() const
{
    return nimbrel::Registry::find<ConnectionService>();
}

QQuickWindow *SitlFlight::window() const
{
    return qobject_cast<QQuickWindow *>(m_env.window());
}

QList<SitlFlight::Toast> SitlFlight::toasts() const
{
    QList<Toast> toasts;
    // Each spy entry holds the signal's arguments in order: kind, title, message.
    for (const QList<QVariant> &toast : m_toasts)
        toasts.append({toast.at(0).value<UiUtil::ToastKind>(), toast.at(1).toString(), toast.at(2).toString()});
    return toasts;
}

SitlFlight::Toast SitlFlight::toastAfter(qsizetype seen) const
{
    // With seen = 2 this waits for a third toast and gives toasts().at(2); on timeout it gives an
    // info toast with empty title and message.
    if (!QTest::qWaitFor([&] { return m_toasts.size() > seen; }, nimbrel::test::kStateWaitMs))
        return {UiUtil::ToastKind::info, {}, {}};
    return toasts().at(seen);
}

QStringList SitlFlight::stationStatusTexts() const
{
    QStringList texts;
    for (const QVariant &message : record()->statusMessages())
        texts << message.toMap().value(QStringLiteral("text")).toString();
    return texts;
}

bool SitlFlight::anyToastSays(const QString &part, UiUtil::ToastKind kind) const
{
    const QList<Toast> shown = toasts();
    return std::any_of(shown.begin(), shown.end(), [&](const Toast &toast) {
        // Title and message are joined by a space, so part may match either one or run across the
        // join.
        return toast.kind == kind && (toast.title + QLatin1Char(' ') + toast.message).contains(part);
    });
}
