#pragma once

#include "result.h"

#include <QString>
#include <memory>

class TileCacheStore;
class TileProvider;

// The tile cache that every map fetches through: one file store, prepared at start-up
// in the folder "MapTiles" of the temporary directory, shared by the providers of all
// tile layers.
class MapCacheUtil
{
public:
    MapCacheUtil() = delete;

    // Opens the store once; later calls do nothing. Fails when the folder cannot be
    // made the user's own.
    static nimbrel::Result<void> init();
    // A new caching provider over the store, or null before init.
    static std::shared_ptr<TileProvider> getCachedTileProvider();

    static std::shared_ptr<TileCacheStore> store() { return _cacheStore; }
    static QString directory();
    // Forgets the store (tests).
    static void reset() { _cacheStore.reset(); }

private:
    static inline std::shared_ptr<TileCacheStore> _cacheStore;
};
