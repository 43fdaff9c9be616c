#include "app_info.h"

// The build number is a bare token of the build, whatever its form.
#define NIMBREL_TEXT_OF(token) #token
#define NIMBREL_TEXT(token) NIMBREL_TEXT_OF(token)

namespace nimbrel {

QString AppInfo::version()
{
    return QStringLiteral(NIMBREL_VERSION);
}

QString AppInfo::buildNumber()
{
    return QStringLiteral(NIMBREL_TEXT(NIMBREL_BUILD_NUMBER));
}

} // namespace nimbrel
