/*
 * Implements the plain mission item that passes between the planner and the vehicle link. Equality
 * compares every field, using sameValue for the doubles. copyWith rebuilds the item from its old
 * fields with chosen ones replaced, and toString prints all fields.
 */
#include "waypoint.h"

#include "number_text.h"
#include "observable.h"

Waypoint::Waypoint(int seq, const QGeoCoordinate &position, double altitude, int command, double param1,
                   double param2, double param3, double param4, bool current, bool autocontinue, int frame)
    : m_seq(seq),
      m_position(position),
      m_altitude(altitude),
      m_command(command),
      m_param1(param1),
      m_param2(param2),
      m_param3(param3),
      m_param4(param4),
      m_current(current),
      m_autocontinue(autocontinue),
      m_frame(frame)
{
}

bool Waypoint::operator==(const Waypoint &other) const
{
    using nimbrel::sameValue;
    // Altitude and the four parameters go through sameValue so that NaN matches NaN. The position
    // uses QGeoCoordinate's own comparison.
    return m_seq == other.m_seq && m_position == other.m_position && sameValue(m_altitude, other.m_altitude)
        && m_command == other.m_command && sameValue(m_param1, other.m_param1)
        && sameValue(m_param2, other.m_param2) && sameValue(m_param3, other.m_param3)
        && sameValue(m_param4, other.m_param4) && m_current == other.m_current
        && m_autocontinue == other.m_autocontinue && m_frame == other.m_frame;
}

Waypoint Waypoint::copyWith(const Changes &changes) const
{
    // Only the five fields in Changes can be replaced; altitude, command and the four parameters
    // are always carried over. Changing any of those needs the full constructor.
    return Waypoint(changes.seq.value_or(m_seq), changes.position.value_or(m_position), m_altitude, m_command,
                    m_param1, m_param2, m_param3, m_param4, changes.current.value_or(m_current),
                    changes.autocontinue.value_or(m_autocontinue), changes.frame.value_or(m_frame));
}

QString Waypoint::toString() const
{
    using nimbrel::NumberText::shortest;
    // Writes a flag as the word true or false.
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // All twelve values are made into strings first and go to one multi-argument arg call, which
    // fills %1 to %12 in a single pass.
    return QStringLiteral("Waypoint{seq: %1, position: (%2, %3), altitude: %4, command: %5, param1: %6, "
                          "param2: %7, param3: %8, param4: %9, current: %10, autocontinue: %11, frame: %12}")
        .arg(QString::number(m_seq), shortest(m_position.latitude()), shortest(m_position.longitude()),
             shortest(m_altitude), QString::number(m_command), shortest(m_param1), shortest(m_param2),
             shortest(m_param3), shortest(m_param4), flag(m_current), flag(m_autocontinue), QString::number(m_frame));
}
