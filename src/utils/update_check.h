#pragma once

#include "result.h"
#include "version_info.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

// The request for the update manifest and the maker's download pages. The addresses are
// settings with compiled defaults: NIMBREL_UPDATE_URL (the download server),
// NIMBREL_MAKER_SITE_CN and NIMBREL_MAKER_SITE (the Chinese and international sites).
class UpdateCheck
{
public:
    UpdateCheck() = delete;

    struct Timing
    {
        int deadlineMs = 10000; // the whole request, however slowly the bytes arrive
    };
    // The durations of the checks that start from now on; tests shorten them.
    static Timing &timing();

    // "update.json" at the root of the download server.
    static QUrl manifestUrl();
    static QUrl chineseDownloadPage();
    static QUrl internationalDownloadPage();

    // The manifest when the server answers 200, none for any other status, or why the
    // check failed (no network, the deadline, an address refused, a malformed manifest).
    using Outcome = nimbrel::Result<std::optional<VersionInfo>>;
    // Answers once, on the event loop and only while `context` lives. Only https is
    // spoken, with the system's certificate checks; plain http only to this machine or
    // when NIMBREL_UPDATE_ALLOW_HTTP=1.
    static void fetchManifest(QObject *context, std::function<void(Outcome)> done);

    // The most the manifest may weigh.
    static constexpr qint64 maxManifestBytes = 256 * 1024;
};
