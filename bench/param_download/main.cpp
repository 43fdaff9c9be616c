// Replays ArduPlane's whole parameter list (1406 PARAM_VALUE frames, as ArduPilot sends
// them: MAVLink 2, trailing zeros cut) through the telemetry service, the MAVLink adapter
// and the record, in the chunks a 115200 baud link delivers (about 1 KB), with a listener
// on the parameter list as the pages have. Prints the CPU time of the first download and
// of a second one while the list is held, best of several runs, and the cost of the
// documentation lookups alone. The names are ArduPlane's own, taken from its parameter
// documentation, so that every value is looked up and found as in flight.

#include "arduplane_list.h"
#include "parameter_metadata.h"
#include "process_cpu.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <vector>

namespace {

constexpr int kParameters = 1406;

double replay(TelemetryService &service, const std::vector<QByteArray> &chunks)
{
    service.requestParametersInit();
    const double start = nimbrel::bench::processCpuSeconds();
    for (const QByteArray &chunk : chunks)
        static_cast<void>(service.handleRawData(chunk)); // the service takes every chunk
    return nimbrel::bench::processCpuSeconds() - start;
}

// CPU seconds of one lookup of each name, best of several rounds; `found` counts the
// names the table documents.
double lookups(const QStringList &names, int &found)
{
    constexpr int kRounds = 200;
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        found = 0;
        const double start = nimbrel::bench::processCpuSeconds();
        for (const QString &name : names)
            found += ParameterMetadata::getMetadata(name) != nullptr;
        best = std::min(best, nimbrel::bench::processCpuSeconds() - start);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("nimbrel.console=false"));
    const QStringList names = bench::arduPlaneNames(kParameters);
    const std::vector<QByteArray> chunks = bench::recordedDownload(names);
    qint64 bytes = 0;
    for (const QByteArray &chunk : chunks)
        bytes += chunk.size();

    constexpr int kRuns = 20;
    double first = 1e9;
    double second = 1e9;
    qsizetype held = 0;
    bool complete = false;
    uint64_t notifications = 0;
    for (int run = 0; run < kRuns; ++run) {
        TelemetryService service;
        if (!service.setAdapter(QStringLiteral("mavlink")))
            return 1;
        notifications = 0;
        QObject::connect(service.telemetryData(), &TelemetryData::parametersChanged, [&] { ++notifications; });
        first = std::min(first, replay(service, chunks));
        second = std::min(second, replay(service, chunks));
        held = service.telemetryData()->parameters().size();
        complete = service.telemetryData()->parameterListComplete();
    }

    std::printf("param_download: %d PARAM_VALUE frames, %lld bytes in %zu chunks, best of %d runs\n", kParameters,
                static_cast<long long>(bytes), chunks.size(), kRuns);
    std::printf("  first download: %.3f ms CPU (target < 20 ms)\n", first * 1000);
    std::printf("  second download, list held: %.3f ms CPU\n", second * 1000);
    std::printf("  parameters held: %lld, complete: %s, list notifications: %llu\n", static_cast<long long>(held),
                complete ? "yes" : "no", static_cast<unsigned long long>(notifications));
    int found = 0;
    const double lookup = lookups(names, found);
    std::printf("  documentation lookups: %.3f ms for the list (target <= 1 ms), %.0f ns each (target <= 1 us); "
                "%d of %d names documented\n",
                lookup * 1000, lookup * 1e9 / kParameters, found, kParameters);
    return held == kParameters && complete ? 0 : 1;
}
