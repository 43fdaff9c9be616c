#pragma once

#include <QString>

// The outside addresses behind the map tiles, each a setting with a compiled default that
// an environment variable overrides. A host is a scheme, a host name (the Tianditu one
// with the {s} subdomain placeholder) and an optional port or path prefix. The Tianditu
// key goes into tile URLs only; it is never logged and never part of a cache name.
class TileServiceSettings
{
public:
    TileServiceSettings() = delete;

    static QString tiandituHost();     // NIMBREL_TIANDITU_HOST
    static QString tiandituKey();      // NIMBREL_TIANDITU_KEY
    static QString googleHost();       // NIMBREL_GOOGLE_TILE_HOST
    static QString googleMirrorHost(); // NIMBREL_GOOGLE_TILE_MIRROR
    static QString openTopoMapHost();  // NIMBREL_OPENTOPOMAP_HOST
    static QString makerSite();        // NIMBREL_MAKER_SITE, sent as Referer

    // Stands in until a real key is configured; Tianditu refuses it.
    static constexpr const char *tiandituKeyPlaceholder = "TIANDITU_KEY_NOT_CONFIGURED";
};
