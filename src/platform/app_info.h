#pragma once

#include <QString>

namespace nimbrel {

// The running application's version information, as the build stamped it
// (NIMBREL_VERSION and NIMBREL_BUILD_NUMBER).
class AppInfo
{
public:
    AppInfo() = delete;
    static QString version();
    // The build number as text; callers that compare it parse it themselves.
    static QString buildNumber();
};

} // namespace nimbrel
