// Replays ArduPlane's whole parameter list (1406 PARAM_VALUE frames, as ArduPilot sends
// them: MAVLink 2, trailing zeros cut) through the telemetry service, the MAVLink adapter
// and the record, in the chunks a 115200 baud link delivers (about 1 KB), with a listener
// on the parameter list as the pages have. Prints the CPU time of the first download and
// of a second one while the list is held, best of several runs.

#include "mavlink_messages.h"
#include "mavlink_test_frames.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace nimbrel::mavlink;

namespace {

constexpr int kParameters = 1406;
constexpr qsizetype kChunkBytes = 1024;

std::vector<QByteArray> recordedDownload()
{
    static const uint8_t types[] = {2, 4, 6, 9}; // INT8, INT16, INT32, REAL32
    QByteArray stream;
    for (int i = 0; i < kParameters; ++i) {
        ParamValue value{.param_value = float(i) / 4, .param_type = types[i % 4], .param_count = kParameters,
                         .param_index = uint16_t(i)};
        setText(value.param_id, QStringLiteral("PRM%1_ABCDEFGHIJ").arg(i).left(16).toStdString());
        const auto frame = test::buildFrame(value, {uint8_t(i), 1, 1}, {.trimmed = true});
        stream.append(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
    }
    std::vector<QByteArray> chunks;
    for (qsizetype at = 0; at < stream.size(); at += kChunkBytes)
        chunks.push_back(stream.mid(at, kChunkBytes));
    return chunks;
}

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double replay(TelemetryService &service, const std::vector<QByteArray> &chunks)
{
    service.requestParametersInit();
    const double start = cpuSeconds();
    for (const QByteArray &chunk : chunks)
        service.handleRawData(chunk);
    return cpuSeconds() - start;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("nimbrel.console=false"));
    const std::vector<QByteArray> chunks = recordedDownload();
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
        service.setAdapter(QStringLiteral("mavlink"));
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
    return held == kParameters && complete ? 0 : 1;
}
