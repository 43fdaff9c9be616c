/*
 * Builds the update manifest and download page URLs from environment overrides or compiled
 * defaults. Plain HTTP is refused except for loopback hosts or when NIMBREL_UPDATE_ALLOW_HTTP is
 * "1". fetchManifest issues one GET guarded by a deadline and a size limit. It reports to `done`
 * on the context's thread: an error, an empty optional for a non-200 status, or the parsed
 * VersionInfo.
 */
#include "update_check.h"

#include "outside_setting.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

using nimbrel::Error;

namespace {

QUrl siteAddress(const char *variable, const QString &compiledDefault, const QString &path)
{
    return QUrl(nimbrel::outsideSetting(variable, compiledDefault)).resolved(QUrl(path));
}

bool isLoopback(const QString &host)
{
    // A host name other than "localhost" does not parse as an address, so it is never treated as
    // loopback.
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

nimbrel::Result<void> checkAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return Error{QStringLiteral("更新服务器地址无效: ") + url.toString()};
    if (url.scheme() == QLatin1String("https"))
        return nimbrel::success();
    if (url.scheme() == QLatin1String("http")
        && (isLoopback(url.host()) || qEnvironmentVariable("NIMBREL_UPDATE_ALLOW_HTTP") == QLatin1String("1")))
        return nimbrel::success();
    return Error{QStringLiteral("更新服务器地址必须使用 HTTPS: ") + url.toString()};
}

enum class Stop { none, deadline, tooLarge };

UpdateCheck::Outcome replyOutcome(QNetworkReply *reply, Stop stop)
{
    switch (stop) {
    case Stop::deadline:
        return Error{QStringLiteral("请求超时")};
    case Stop::tooLarge:
        return Error{QStringLiteral("清单过大")};
    case Stop::none:
        break;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP response arrived, for example on a connection failure.
    if (!status.isValid())
        return Error{reply->errorString()};
    // The status is checked before the error, so a 404, which Qt also flags as an error, reads as
    // no manifest.
    if (status.toInt() != 200)
        return std::optional<VersionInfo>();
    if (reply->error() != QNetworkReply::NoError)
        return Error{reply->errorString()};
    const auto info = VersionInfo::fromManifest(reply->readAll(), reply->rawHeader("Content-Type"));
    if (!info)
        return Error{info.error()};
    return std::optional<VersionInfo>(*info);
}

} // namespace

UpdateCheck::Timing &UpdateCheck::timing()
{
    static Timing table;
    return table;
}

QUrl UpdateCheck::manifestUrl()
{
    return siteAddress("NIMBREL_UPDATE_URL", QStringLiteral("https://download.tarvek.com"),
                       QStringLiteral("/update.json"));
}

QUrl UpdateCheck::chineseDownloadPage()
{
    return siteAddress("NIMBREL_MAKER_SITE_CN", QStringLiteral("https://www.tarvek.cn"),
                       QStringLiteral("/groundcontrol/download.html"));
}

QUrl UpdateCheck::internationalDownloadPage()
{
    return siteAddress("NIMBREL_MAKER_SITE", QStringLiteral("https://www.tarvek.com"), QStringLiteral("/nimbrel.html"));
}

void UpdateCheck::fetchManifest(QObject *context, std::function<void(Outcome)> done)
{
    const QUrl url = manifestUrl();
    if (const auto refused = checkAddress(url); !refused) {
        // Deferred so `done` never runs inside this call; it is dropped if `context` goes first.
        QTimer::singleShot(0, context, [done = std::move(done), error = refused.error()] { done(Error{error}); });
        return;
    }

    auto *manager = new QNetworkAccessManager(context);
    QNetworkReply *reply = manager->get(QNetworkRequest(url));
    // Shared by the three handlers so the finished handler knows why an abort happened. Only the
    // first cause is recorded.
    auto stop = std::make_shared<Stop>(Stop::none);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, stop] {
        *stop = Stop::deadline;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, stop] {
        // Nothing reads the reply before it finishes, so the available bytes are all the bytes
        // received so far.
        if (reply->bytesAvailable() > maxManifestBytes && *stop == Stop::none) {
            *stop = Stop::tooLarge;
            reply->abort();
        }
    });
    // Bound to `context`, so `done` does not run after the context is destroyed.
    QObject::connect(reply, &QNetworkReply::finished, context, [manager, reply, deadline, stop, done = std::move(done)] {
        deadline->stop();
        const Outcome outcome = replyOutcome(reply, *stop);
        manager->deleteLater();
        done(outcome);
    });
    // Started only after every handler is connected.
    deadline->start(timing().deadlineMs);
}
