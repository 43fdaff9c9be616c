#pragma once

#include <QByteArray>
#include <optional>

// Made-up topographic map tiles for screenshots served from 127.0.0.1: rolling hills with
// contour lines, woods, a lake, a river and roads, continuous across tiles and zooms, in
// the muted colours of a topographic map.
namespace topo {

// The PNG of tile (z, x, y).
QByteArray tile(int z, int x, int y);
// The tile a request target names: "/{z}/{x}/{y}.png" or "...x={x}&y={y}&z={z}".
std::optional<QByteArray> tileForTarget(const QByteArray &target);

} // namespace topo
