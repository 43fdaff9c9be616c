#pragma once

#include <QString>

namespace nimbrel {

// An address or access key of an outside service: the environment variable's value when
// it is set (tests point services at 127.0.0.1 this way), else the compiled default.
QString outsideSetting(const char *environmentVariable, const QString &compiledDefault);

} // namespace nimbrel
