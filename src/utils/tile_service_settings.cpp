/*
 * Each host setting is the environment variable's value when one is set, otherwise the compiled
 * default shown. The maker site comes from MakerSite.
 */
#include "tile_service_settings.h"

#include "maker_site.h"
#include "outside_setting.h"

QString TileServiceSettings::tiandituHost()
{
    return nimbrel::outsideSetting("NIMBREL_TIANDITU_HOST", QStringLiteral("https://t{s}.tianditu.gov.cn"));
}

QString TileServiceSettings::tiandituKey()
{
    // The default key is the placeholder declared in the header.
    return nimbrel::outsideSetting("NIMBREL_TIANDITU_KEY", QString::fromLatin1(tiandituKeyPlaceholder));
}

QString TileServiceSettings::googleHost()
{
    return nimbrel::outsideSetting("NIMBREL_GOOGLE_TILE_HOST", QStringLiteral("https://mt1.google.com"));
}

QString TileServiceSettings::googleMirrorHost()
{
    return nimbrel::outsideSetting("NIMBREL_GOOGLE_TILE_MIRROR", QStringLiteral("https://mt1.google.cn"));
}

QString TileServiceSettings::openTopoMapHost()
{
    return nimbrel::outsideSetting("NIMBREL_OPENTOPOMAP_HOST", QStringLiteral("https://tile.opentopomap.org"));
}

QString TileServiceSettings::makerSite()
{
    return MakerSite::address();
}
