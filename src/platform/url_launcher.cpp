/*
 * Opens a web address only after canLaunch accepts it, through the replaceable opener if one is
 * set and the desktop services otherwise.
 */
#include "url_launcher.h"

#include <QDesktopServices>

namespace nimbrel {

namespace {
UrlLauncher::Opener &opener()
{
    static UrlLauncher::Opener current;
    return current;
}
} // namespace

bool UrlLauncher::canLaunch(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
           && !url.host().isEmpty();
}

bool UrlLauncher::launch(const QUrl &url)
{
    if (!canLaunch(url))
        return false;
    // An empty opener falls back to QDesktopServices, so resetting it restores the system browser.
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

void UrlLauncher::setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

} // namespace nimbrel
