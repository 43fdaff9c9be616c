#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

// ArduPlane's parameter list as benchmarks replay it.
namespace bench {

// `count` of ArduPlane's current parameter names, spread evenly over its parameter
// documentation (legacy entries left out), so that each is looked up and found as in
// flight; made-up names of ArduPilot's length where the build had no documentation.
QStringList arduPlaneNames(int count);

// One PARAM_VALUE per name as ArduPilot sends them (MAVLink 2, trailing zeros cut; INT8,
// INT16, INT32 and REAL32 in turn, value index / 4), in the chunks of `chunkBytes` that a
// serial link delivers.
std::vector<QByteArray> recordedDownload(const QStringList &names, qsizetype chunkBytes = 1024);

} // namespace bench
