/*
 * Builds the parameter names and the PARAM_VALUE stream that benchmarks replay. arduPlaneNames
 * reads names from the plane documentation file when the build defines its directory.
 * recordedDownload turns any such list into MAVLink frames and cuts the joined bytes into
 * link-sized chunks.
 */
#include "arduplane_list.h"

#include "mavlink_messages.h"
#include "mavlink_test_frames.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace bench {

QStringList arduPlaneNames(int count)
{
    // Stays empty when the documentation directory is not defined or the file does not open; then
    // every name below is made up.
    QStringList documented;
#ifdef NIMBREL_PARAMETER_DOCS_DIR
    QFile file(QStringLiteral(NIMBREL_PARAMETER_DOCS_DIR "/Plane/apm.pdef.json"));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject groups = QJsonDocument::fromJson(file.readAll()).object();
        for (auto group = groups.begin(); group != groups.end(); ++group) {
            const QJsonObject parameters = group.value().toObject();
            // Parameters under the "json" group key, and those carrying "Legacy", are left out.
            for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter)
                if (group.key() != QLatin1StringView("json") && !parameter.value().toObject().contains("Legacy"))
                    documented << parameter.key();
        }
    }
#endif
    // Sorting fixes the order that the even spread below samples from.
    documented.sort();
    QStringList names;
    // With enough documented names, index i * size / count spreads the picks: 1000 names and count
    // 250 take indexes 0, 4, 8. Otherwise every name is made up, e.g. PRM12_ABCDEFGHIJ, already 16
    // characters.
    for (int i = 0; i < count; ++i)
        names << (documented.size() >= count ? documented.at(qsizetype(i) * documented.size() / count)
                                             : QStringLiteral("PRM%1_ABCDEFGHIJ").arg(i).left(16));
    return names;
}

std::vector<QByteArray> recordedDownload(const QStringList &names, qsizetype chunkBytes)
{
    using namespace nimbrel::mavlink;
    static const uint8_t types[] = {2, 4, 6, 9}; // INT8, INT16, INT32, REAL32
    const auto count = uint16_t(names.size());
    QByteArray stream;
    for (uint16_t i = 0; i < count; ++i) {
        // The value is index / 4: i = 6 sends 1.5 with the third type.
        ParamValue value{.param_value = float(i) / 4, .param_type = types[i % 4], .param_count = count,
                         .param_index = i};
        setText(value.param_id, names.at(i).toStdString());
        // The sequence byte is uint8_t(i), so it wraps after 255.
        const auto frame = test::buildFrame(value, {uint8_t(i), 1, 1}, {.trimmed = true});
        stream.append(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
    }
    std::vector<QByteArray> chunks;
    // The last chunk holds the remainder: 2500 bytes in 1024-byte chunks give 1024, 1024 and 452.
    // A frame may straddle two chunks.
    for (qsizetype at = 0; at < stream.size(); at += chunkBytes)
        chunks.push_back(stream.mid(at, chunkBytes));
    return chunks;
}

} // namespace bench
