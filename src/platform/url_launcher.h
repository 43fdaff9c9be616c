#pragma once

#include <QUrl>
#include <functional>

namespace nimbrel {

// Opens web addresses in the system browser. Only absolute http and https addresses
// with a host are ever handed on; anything else is refused.
class UrlLauncher
{
public:
    using Opener = std::function<bool(const QUrl &)>;

    UrlLauncher() = delete;

    static bool canLaunch(const QUrl &url);
    // False when the address is refused or the system could not open it.
    static bool launch(const QUrl &url);
    // Replaces the system browser (tests record the addresses instead); null restores it.
    static void setOpener(Opener opener);
};

} // namespace nimbrel
