/*
 * Prints developer text at info level under the nimbrel.console category, with no quotes added
 * around it.
 */
#include "console.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(lcConsole, "nimbrel.console")

void print(const QString &text)
{
    qCInfo(lcConsole).noquote() << text;
}

} // namespace nimbrel
