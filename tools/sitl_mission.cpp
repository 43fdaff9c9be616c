// Gives ArduPlane SITL a mission to download, through a link of its own on our codec:
//   nimbrel_sitl_mission [--port 5760] [--items 600] [--home lat,lon]
// It connects to 127.0.0.1:port, uploads home and `items` waypoints (a lawnmower survey
// 60 m apart from `home`, by default the one SITL's README starts it at, 100 m above it),
// says the aircraft's MISSION_ACK and goes, leaving the port free for the station.
#include "sitl_observer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kSpacing = 60;  // m between neighbours
constexpr int kPerRow = 25;
constexpr double kMetresPerDegree = 111111;

QList<nimbrel::mavlink::MissionItemInt> survey(double latitude, double longitude, int count)
{
    QList<nimbrel::mavlink::MissionItemInt> items;
    const auto item = [](int seq, double lat, double lon, float z) {
        return nimbrel::mavlink::MissionItemInt{.target_system = 1, .target_component = 1, .seq = uint16_t(seq),
                                                .frame = 3, .command = 16, .autocontinue = 1,
                                                .x = int32_t(std::lround(lat * 1e7)),
                                                .y = int32_t(std::lround(lon * 1e7)), .z = z};
    };
    items << item(0, latitude, longitude, 0);
    for (int i = 0; i < count; ++i) {
        const int row = i / kPerRow, column = row % 2 ? kPerRow - 1 - i % kPerRow : i % kPerRow;
        const double north = row * kSpacing, east = column * kSpacing;
        items << item(i + 1, latitude + north / kMetresPerDegree,
                      longitude + east / (kMetresPerDegree * std::cos(latitude * M_PI / 180)), 100);
    }
    return items;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("SITL's TCP port"),
                                        QStringLiteral("port"), QStringLiteral("5760"));
    const QCommandLineOption itemsOption(QStringLiteral("items"), QStringLiteral("waypoints"), QStringLiteral("N"),
                                         QStringLiteral("600"));
    const QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("where the survey starts"),
                                        QStringLiteral("lat,lon"), QStringLiteral("-35.363261,149.165230"));
    parser.addOptions({portOption, itemsOption, homeOption});
    parser.addHelpOption();
    parser.process(app);

    SitlObserver observer;
    if (!observer.connectTo(quint16(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "no aircraft on port %s\n", qPrintable(parser.value(portOption)));
        return 1;
    }
    const QStringList home = parser.value(homeOption).split(QLatin1Char(','));
    const double latitude = home.value(0).toDouble(), longitude = home.value(1).toDouble();
    const auto ack = observer.uploadMission(survey(latitude, longitude, parser.value(itemsOption).toInt()));
    observer.disconnectFromAircraft();
    if (!ack) {
        std::fprintf(stderr, "the aircraft did not answer the upload\n");
        return 1;
    }
    std::printf("MISSION_ACK %u\n", unsigned(*ack));
    return *ack == 0 ? 0 : 1;
}
