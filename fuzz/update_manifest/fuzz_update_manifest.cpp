// Decodes the input as an update manifest body under one of several content types (the
// first byte picks it) and checks what must hold for any input:
// - decoding never crashes and fails with a message;
// - a record that decodes survives toJson and fromJson unchanged;
// - a build number's value, written again, parses back to itself.

#include "version_info.h"

#include <QByteArray>
#include <array>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const std::array<QByteArray, 7> kContentTypes{
    "application/json",
    "application/json; charset=utf-8",
    "text/plain",
    "",
    "application/json; charset=\"iso-8859-1\"",
    "application/json; charset=utf-16",
    "text/html; charset=us-ascii",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray &contentType = kContentTypes[data[0] % kContentTypes.size()];
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const auto info = VersionInfo::fromManifest(body, contentType);
    if (!info) {
        require(!info.error().isEmpty());
        return 0;
    }
    const auto again = VersionInfo::fromJson(info->toJson());
    require(again.ok() && *again == *info);

    const qint64 value = VersionInfo::parseBuildNumber(info->buildNumber);
    require(VersionInfo::parseBuildNumber(QString::number(value)) == value);
    return 0;
}
