/*
 * Opens the one shared tile store and hands out providers that read and write through it.
 */
#include "map_cache_util.h"

#include "console.h"
#include "tile_cache_store.h"
#include "tile_provider.h"

#include <QDir>

QString MapCacheUtil::directory()
{
    // The platform's own separator (the store once used a fixed backslash).
    return QDir::toNativeSeparators(QDir::tempPath()) + QDir::separator() + QStringLiteral("MapTiles");
}

nimbrel::Result<void> MapCacheUtil::init()
{
    // The store is assigned only once opening succeeds, so a failed init can be called again.
    if (_cacheStore)
        return nimbrel::success();
    if (QDir::tempPath().isEmpty())
        return nimbrel::Error{QStringLiteral("no temporary directory for the tile cache")};
    auto opened = TileCacheStore::open(directory());
    if (!opened)
        return nimbrel::Error{opened.error()};
    _cacheStore = opened.value();
    return nimbrel::success();
}

std::shared_ptr<TileProvider> MapCacheUtil::getCachedTileProvider()
{
    // Printed on every call, so the log shows whether layers were built before init.
    nimbrel::print(QStringLiteral("_cacheStore == null=") +
                   (_cacheStore ? QStringLiteral("false") : QStringLiteral("true")));
    if (!_cacheStore)
        return nullptr;
    // Each call gives a new provider, and all of them share the same store.
    return std::make_shared<TileProvider>(_cacheStore);
}
