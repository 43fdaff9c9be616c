/*
 * Resolves the device locale in this order: a locale set through overrideDeviceLocale, then the
 * locale named by NIMBREL_DEVICE_LOCALE, then the system locale.
 */
#include "device_locale.h"

#include <optional>

namespace nimbrel {

namespace {
std::optional<QLocale> &overridden()
{
    static std::optional<QLocale> locale;
    return locale;
}
} // namespace

QLocale deviceLocale()
{
    if (overridden())
        return *overridden();
    const QByteArray forced = qgetenv("NIMBREL_DEVICE_LOCALE");
    return forced.isEmpty() ? QLocale::system() : QLocale(QString::fromLatin1(forced));
}

void overrideDeviceLocale(const QLocale &locale)
{
    // Passing the C locale clears the override instead of storing it.
    if (locale == QLocale::c())
        overridden().reset();
    else
        overridden() = locale;
}

} // namespace nimbrel
