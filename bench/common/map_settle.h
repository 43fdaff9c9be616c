#pragma once

#include "frame_timing.h"
#include "map_tile_layer.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

// Whether a tile layer under `root` still waits for tiles.
inline bool tilesPending(QQuickItem *root)
{
    if (auto *layer = qobject_cast<MapTileLayer *>(root); layer && layer->pendingTiles() > 0)
        return true;
    const QList<QQuickItem *> children = root->childItems();
    return std::any_of(children.begin(), children.end(), tilesPending);
}

// Waits up to `timeoutMs` for the tiles in view, then draws a few frames, so that what is
// measured next starts from a still map.
inline void settle(QQuickWindow &window, int timeoutMs)
{
    (void)QTest::qWaitFor([&window] { return !tilesPending(window.contentItem()); }, timeoutMs);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        renderFrame(window);
    }
}
