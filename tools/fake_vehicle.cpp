// An ArduPlane-like aircraft on 127.0.0.1 to fly the real station against, without an
// autopilot or a simulator:
//   nimbrel_fake_vehicle [--tcp 5760] [--udp 14550] [--home lat,lon[,alt]] [--ground]
//                        [--prearm "PreArm: ..."] [--speedup 1] [--storage as-sent|arduplane]
//                        [--item-delay ms] [--moving-sticks] [--compasses ok,fail,stall]
//                        [--flood texts|telemetry|bytes]
// It listens for the station on TCP (like ArduPilot's simulator on 5760) and sends UDP to
// the station's port (14550) from a port of its own, answering whichever the station
// uses. It boots, finds its GPS and sets home; unless --ground, it then arms itself in
// AUTO and flies a short circuit with a landing, as the station watches. It answers the
// parameter list (real ArduPlane names), missions both ways, arming (refused with the
// --prearm text unless forced), mode changes, go-to, and requests for HOME_POSITION.
// With --storage arduplane it keeps an uploaded mission as ArduPlane does (FakeVehicle::Storage);
// --item-delay makes it wait before each item request of an upload, as over a slow radio;
// --moving-sticks moves its radio's sticks and switches through their travel (with
// --ground, for a radio calibration).
// --compasses names the outcome of each compass's calibration (ok, fail, or stall at 100 %
// without a report); the first finishes after 4 s, each further one 2 s later.
// --flood is no aircraft but a hostile peer on the TCP port, to watch the station under load:
// once the station connects it sends, for 10 s, 2000 STATUSTEXT a second, telemetry with NaN,
// infinities and "unknown" markers at full speed, or random bytes, then "Flood ends" and quits.
#include "arduplane_parameters.h"
#include "fake_vehicle.h"
#include "flood_peer.h"
#include "flood_traffic.h"
#include "simulated_arduplane.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

// The frames the station sends are kept by the fake vehicle for tests; here nobody reads them.
constexpr std::size_t kReceivedKept = 10000;

std::optional<SimulatedArduPlane::Options> optionsOf(const QCommandLineParser &parser,
                                                     const QCommandLineOption &home, const QCommandLineOption &ground,
                                                     const QCommandLineOption &prearm, const QCommandLineOption &speedup,
                                                     const QCommandLineOption &movingSticks)
{
    SimulatedArduPlane::Options options;
    if (parser.isSet(home)) {
        const QStringList parts = parser.value(home).split(QLatin1Char(','));
        bool latitude = false, longitude = false, altitude = true;
        options.home = {parts.value(0).toDouble(&latitude), parts.value(1).toDouble(&longitude)};
        if (parts.size() > 2)
            options.homeAltitude = parts[2].toDouble(&altitude);
        if (!latitude || !longitude || !altitude || !options.home.isValid() || parts.size() > 3)
            return std::nullopt;
    }
    bool speedupValid = false;
    options.speedup = parser.value(speedup).toDouble(&speedupValid);
    if (!speedupValid || options.speedup <= 0 || options.speedup > 50)
        return std::nullopt;
    options.flyByItself = !parser.isSet(ground);
    options.armingCheckFailure = parser.value(prearm);
    options.movingSticks = parser.isSet(movingSticks);
    return options;
}

std::optional<QList<MagCalResponder::Compass>> compassesOf(const QString &text)
{
    using Outcome = MagCalResponder::Outcome;
    const QMap<QString, Outcome> outcomes{
        {QStringLiteral("ok"), Outcome::success}, {QStringLiteral("fail"), Outcome::failure},
        {QStringLiteral("stall"), Outcome::stall}};
    QList<MagCalResponder::Compass> compasses;
    for (const QString &name : text.split(QLatin1Char(','))) {
        if (!outcomes.contains(name) || compasses.size() == 3)
            return std::nullopt;
        compasses << MagCalResponder::Compass{outcomes.value(name), 40 + 20 * int(compasses.size())};
    }
    return compasses;
}

std::optional<quint16> portOf(const QString &text)
{
    bool valid = false;
    const uint port = text.toUInt(&valid);
    return valid && port <= 65535 ? std::optional(quint16(port)) : std::nullopt;
}

std::optional<FloodPeer::Phase> floodOf(const QString &kind)
{
    constexpr int durationMs = 10000;
    if (kind == QLatin1StringView("texts"))
        return flood::statusTexts(2000, durationMs);
    if (kind == QLatin1StringView("telemetry"))
        return flood::hostileTelemetry(durationMs);
    if (kind == QLatin1StringView("bytes"))
        return flood::randomBytes(durationMs);
    return std::nullopt;
}

int runFlood(QCoreApplication &app, const FloodPeer::Phase &phase, quint16 port)
{
    FloodPeer peer(FloodPeer::Transport::tcp, {flood::marker("Flood starts"), phase, flood::marker("Flood ends")},
                   port);
    if (peer.tcpPort() != port) {
        std::fprintf(stderr, "cannot listen on tcp 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("flooding on tcp 127.0.0.1:%u once the station connects\n", unsigned(port));
    std::fflush(stdout);
    peer.start();
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &app, [&] {
        if (!peer.isFinished())
            return;
        std::printf("sent %lld messages, %lld bytes\n", static_cast<long long>(peer.messagesSent()),
                    static_cast<long long>(peer.bytesSent()));
        app.quit();
    });
    done.start(100);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("An ArduPlane-like aircraft on 127.0.0.1 for the station."));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("TCP port to listen on (0: none)."),
                                 QStringLiteral("port"), QStringLiteral("5760"));
    const QCommandLineOption udp(QStringLiteral("udp"), QStringLiteral("The station's UDP port (0: none)."),
                                 QStringLiteral("port"), QStringLiteral("14550"));
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Home: latitude,longitude[,altitude m]."),
                                  QStringLiteral("lat,lon[,alt]"));
    const QCommandLineOption ground(QStringLiteral("ground"), QStringLiteral("Stay on the ground until armed."));
    const QCommandLineOption prearm(QStringLiteral("prearm"), QStringLiteral("A failing pre-arm check's text."),
                                    QStringLiteral("text"));
    const QCommandLineOption speedup(QStringLiteral("speedup"), QStringLiteral("Simulated seconds per second."),
                                     QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption storage(QStringLiteral("storage"),
                                     QStringLiteral("How an upload is kept: as-sent or arduplane."),
                                     QStringLiteral("kind"), QStringLiteral("as-sent"));
    const QCommandLineOption itemDelay(QStringLiteral("item-delay"),
                                       QStringLiteral("Time before each item request of an upload."),
                                       QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption answerDelay(QStringLiteral("answer-delay"),
                                         QStringLiteral("Time before each item of a download is answered."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption missionAck(QStringLiteral("mission-ack"),
                                        QStringLiteral("The MAV_MISSION_RESULT that ends every upload "
                                                       "(0 accepted, 4 no space, 14 denied, ...)."),
                                        QStringLiteral("result"), QStringLiteral("0"));
    const QCommandLineOption movingSticks(QStringLiteral("moving-sticks"),
                                          QStringLiteral("Move the radio's sticks and switches through their travel."));
    const QCommandLineOption floodKind(QStringLiteral("flood"),
                                       QStringLiteral("No aircraft: flood the station on TCP with texts, telemetry "
                                                      "(bad values) or bytes, for 10 s."),
                                       QStringLiteral("kind"));
    const QCommandLineOption compassList(QStringLiteral("compasses"),
                                         QStringLiteral("Each compass's calibration: ok, fail or stall."),
                                         QStringLiteral("list"), QStringLiteral("ok"));
    const QCommandLineOption leaveOut(QStringLiteral("leave-out"),
                                      QStringLiteral("A parameter counted but never sent (repeat for more)."),
                                      QStringLiteral("name"));
    parser.addOptions(
        {tcp, udp, home, ground, prearm, speedup, storage, itemDelay, answerDelay, missionAck, movingSticks,
         compassList, floodKind, leaveOut});
    parser.addHelpOption();
    parser.process(app);

    const auto options = optionsOf(parser, home, ground, prearm, speedup, movingSticks);
    const auto tcpPort = portOf(parser.value(tcp));
    const auto udpPort = portOf(parser.value(udp));
    const QString storageKind = parser.value(storage);
    const bool knownStorage =
        storageKind == QLatin1StringView("as-sent") || storageKind == QLatin1StringView("arduplane");
    bool delayValid = false;
    const int itemDelayMs = parser.value(itemDelay).toInt(&delayValid);
    bool answerDelayValid = false, ackValid = false;
    const int answerDelayMs = parser.value(answerDelay).toInt(&answerDelayValid);
    const uint ackType = parser.value(missionAck).toUInt(&ackValid);
    const auto compasses = compassesOf(parser.value(compassList));
    if (!options || !tcpPort || !udpPort || (*tcpPort == 0 && *udpPort == 0) || !knownStorage || !delayValid
        || itemDelayMs < 0 || itemDelayMs > 60000 || !answerDelayValid || answerDelayMs < 0 || answerDelayMs > 60000
        || !ackValid || ackType > 255 || !compasses) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(floodKind)) {
        const auto phase = floodOf(parser.value(floodKind));
        if (!phase || *tcpPort == 0) {
            std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
            return 2;
        }
        return runFlood(app, *phase, *tcpPort);
    }

    FakeVehicle vehicle;
    vehicle.setParameters(arduPlaneParameters());
    const QStringList leftOut = parser.values(leaveOut);
    vehicle.setLeftOut(QSet<QString>(leftOut.begin(), leftOut.end()));
    if (storageKind == QLatin1StringView("arduplane"))
        vehicle.setStorage(FakeVehicle::Storage::ArduPlane);
    vehicle.setItemRequestDelay(itemDelayMs);
    vehicle.setItemAnswerDelay(answerDelayMs);
    vehicle.setMissionAckType(uint8_t(ackType));
    vehicle.calibration().compass().setCompasses(*compasses);
    if (*tcpPort != 0) {
        if (vehicle.listenTcp(*tcpPort) != *tcpPort) {
            std::fprintf(stderr, "cannot listen on tcp 127.0.0.1:%u\n", unsigned(*tcpPort));
            return 1;
        }
        std::printf("listening on tcp 127.0.0.1:%u\n", unsigned(*tcpPort));
    }
    if (*udpPort != 0) {
        const quint16 own = vehicle.bindUdp();
        if (own == 0) {
            std::fprintf(stderr, "cannot bind a udp socket\n");
            return 1;
        }
        vehicle.setUdpPeer(*udpPort);
        std::printf("sending udp to 127.0.0.1:%u from 127.0.0.1:%u\n", unsigned(*udpPort), unsigned(own));
    }
    std::fflush(stdout);

    SimulatedArduPlane plane(vehicle, *options);
    plane.start();
    QTimer forget;
    QObject::connect(&forget, &QTimer::timeout, &vehicle, [&vehicle] {
        if (vehicle.received().size() > kReceivedKept)
            vehicle.clearReceived();
    });
    forget.start(10000);
    return app.exec();
}
