/*
 * Returns the environment variable's value, or the compiled default when that variable is unset or
 * empty.
 */
#include "outside_setting.h"

#include <QtGlobal>

namespace nimbrel {

QString outsideSetting(const char *environmentVariable, const QString &compiledDefault)
{
    const QString value = qEnvironmentVariable(environmentVariable);
    return value.isEmpty() ? compiledDefault : value;
}

} // namespace nimbrel
