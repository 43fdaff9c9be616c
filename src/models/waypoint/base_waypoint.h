#pragma once

#include <QGeoCoordinate>
#include <QString>
#include <memory>

// The typed model of a mission item: one of the seven kinds the planner makes and the
// editor edits, each with its MAV_CMD number and its named parameters. Immutable and held
// shared, so that an item handed round can be recognised as the very same one; a change
// makes a new item of the same kind.
class BaseWaypoint
{
public:
    virtual ~BaseWaypoint() = default;
    BaseWaypoint &operator=(const BaseWaypoint &) = delete;

    int seq() const { return m_seq; }
    const QGeoCoordinate &position() const { return m_position; }
    double altitude() const { return m_altitude; } // m above home
    virtual int cmd() const = 0;                   // fixed by the kind
    bool current() const { return m_current; }
    bool autocontinue() const { return m_autocontinue; }

    // The item's MAVLink parameters; a parameter the kind does not carry is 0.
    virtual double getParam1() const = 0;
    virtual double getParam2() const = 0;
    virtual double getParam3() const = 0;
    virtual double getParam4() const = 0;
    // The kind's description in the interface language.
    virtual QString getDescription() const = 0;

    std::shared_ptr<const BaseWaypoint> copyWithAltitude(double altitude) const;

    // For diagnostic printing: the common fields and the command.
    QString toString() const;

protected:
    BaseWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue);
    BaseWaypoint(const BaseWaypoint &) = default;

private:
    virtual std::shared_ptr<BaseWaypoint> clone() const = 0;

    int m_seq;
    QGeoCoordinate m_position;
    double m_altitude;
    bool m_current;
    bool m_autocontinue;
};
