/*
 * Reads the outside setting, with the compiled address as its fallback.
 */
#include "maker_site.h"

#include "outside_setting.h"

QString MakerSite::address()
{
    return nimbrel::outsideSetting("NIMBREL_MAKER_SITE", QStringLiteral("https://www.tarvek.com/"));
}
