/*
 * Compares two samples field by field so that a sample read back from storage equals the one that
 * was recorded.
 */
#include "flight_data_point.h"

#include "observable.h"

bool FlightDataPoint::operator==(const FlightDataPoint &other) const
{
    using nimbrel::sameValue;
    // Every double goes through sameValue, so two NaN fields count as equal. The timestamp,
    // position, satellite count, mode text and armed flag use plain ==.
    return timestamp == other.timestamp && position == other.position && satelliteCount == other.satelliteCount
           && sameValue(absoluteAltitude, other.absoluteAltitude)
           && sameValue(relativeAltitude, other.relativeAltitude) && sameValue(groundSpeed, other.groundSpeed)
           && sameValue(airSpeed, other.airSpeed) && sameValue(heading, other.heading)
           && sameValue(pitch, other.pitch) && sameValue(roll, other.roll) && sameValue(yaw, other.yaw)
           && sameValue(batteryVoltage, other.batteryVoltage) && sameValue(current, other.current)
           && sameValue(batteryLevel, other.batteryLevel) && flightMode == other.flightMode && armed == other.armed
           && sameValue(rssi, other.rssi) && sameValue(linkQuality, other.linkQuality)
           && sameValue(verticalSpeed, other.verticalSpeed) && sameValue(distance, other.distance);
}
