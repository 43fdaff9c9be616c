#pragma once

#include <QGeoCoordinate>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One mission item, shaped like a MAVLink mission item; the form that crosses between
// the planner and the vehicle link. Immutable: every field is given at construction.
class Waypoint
{
    Q_GADGET
    QML_VALUE_TYPE(waypoint)
    Q_PROPERTY(int seq READ seq CONSTANT)
    Q_PROPERTY(QGeoCoordinate position READ position CONSTANT)
    Q_PROPERTY(double altitude READ altitude CONSTANT)
    Q_PROPERTY(int command READ command CONSTANT)
    Q_PROPERTY(double param1 READ param1 CONSTANT)
    Q_PROPERTY(double param2 READ param2 CONSTANT)
    Q_PROPERTY(double param3 READ param3 CONSTANT)
    Q_PROPERTY(double param4 READ param4 CONSTANT)
    Q_PROPERTY(bool current READ current CONSTANT)
    Q_PROPERTY(bool autocontinue READ autocontinue CONSTANT)
    Q_PROPERTY(int frame READ frame CONSTANT)

public:
    // MAV_FRAME_GLOBAL_RELATIVE_ALT: altitudes above home, the planner's own.
    static constexpr int relativeFrame = 3;
    // MAV_FRAME_GLOBAL and MAV_FRAME_GLOBAL_INT: altitudes above mean sea level.
    static constexpr int seaLevelFrame = 0;
    static constexpr int seaLevelIntFrame = 5;

    Waypoint() = default;
    Waypoint(int seq, const QGeoCoordinate &position, double altitude, int command, double param1, double param2,
             double param3, double param4, bool current, bool autocontinue, int frame = relativeFrame);

    int seq() const { return m_seq; }                             // MAVLink seq
    const QGeoCoordinate &position() const { return m_position; } // degrees
    double altitude() const { return m_altitude; }                // m, in frame()
    int command() const { return m_command; }                     // MAV_CMD
    double param1() const { return m_param1; }
    double param2() const { return m_param2; }
    double param3() const { return m_param3; }
    double param4() const { return m_param4; } // may be NaN
    bool current() const { return m_current; }
    bool autocontinue() const { return m_autocontinue; }
    // The MAV_FRAME the item came or goes in: its altitude is above home, above sea level
    // or unused (a DO command), as the aircraft gave it.
    int frame() const { return m_frame; }
    bool isAboveSeaLevel() const { return m_frame == seaLevelFrame || m_frame == seaLevelIntFrame; }

    // What copyWith replaces; a field left empty keeps its value.
    struct Changes
    {
        std::optional<int> seq = {};
        std::optional<QGeoCoordinate> position = {};
        std::optional<bool> current = {};
        std::optional<bool> autocontinue = {};
        std::optional<int> frame = {};
    };
    // A new record with the given fields replaced; altitude, command and parameters are kept.
    Waypoint copyWith(const Changes &changes) const;
    Waypoint copyWith() const { return *this; }

    // For diagnostic printing: every field, doubles in their shortest exact form.
    QString toString() const;

    // Field by field; a NaN parameter equals NaN, so an item always equals its copy.
    bool operator==(const Waypoint &other) const;

private:
    int m_seq = 0;
    QGeoCoordinate m_position{0, 0};
    double m_altitude = 0;
    int m_command = 0;
    double m_param1 = 0;
    double m_param2 = 0;
    double m_param3 = 0;
    double m_param4 = 0;
    bool m_current = false;
    bool m_autocontinue = false;
    int m_frame = relativeFrame;
};
