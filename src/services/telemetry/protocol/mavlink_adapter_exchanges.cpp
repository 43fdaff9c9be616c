// The parameter exchange, the mission exchange and the commands of the MAVLink adapter.
// Their handlers are registered in the dispatch table already; until the exchanges are
// wired to the link, the handlers take their messages and leave the record alone, and
// the operations answer that they are not available yet.
#include "mavlink_adapter.h"

#include "console.h"

namespace mavlink = nimbrel::mavlink;

nimbrel::Error MavlinkAdapter::_notWired(const QString &operation)
{
    return {QStringLiteral("%1: MAVLink 交换尚未接入").arg(operation), QStringLiteral("not_wired")};
}

void MavlinkAdapter::updateWaypoints(const QList<Waypoint> &items)
{
    m_missionItems = items;
    m_missionCount = int(items.size());
}

void MavlinkAdapter::uploadMission(UploadDone done)
{
    nimbrel::print(_notWired(QStringLiteral("uploadMission")).message);
    if (done)
        done(false);
}

void MavlinkAdapter::requestParameters(Done done)
{
    finish(done, _notWired(QStringLiteral("requestParameters")));
}

void MavlinkAdapter::requestParameter(const QString &name, Done done)
{
    Q_UNUSED(name);
    finish(done, _notWired(QStringLiteral("requestParameter")));
}

void MavlinkAdapter::setParameter(const QString &name, double value, Done done)
{
    Q_UNUSED(name);
    Q_UNUSED(value);
    finish(done, _notWired(QStringLiteral("setParameter")));
}

void MavlinkAdapter::startMagCalibration(Done done)
{
    finish(done, _notWired(QStringLiteral("startMagCalibration")));
}

void MavlinkAdapter::acceptMagCalibration(Done done)
{
    finish(done, _notWired(QStringLiteral("acceptMagCalibration")));
}

void MavlinkAdapter::cancelMagCalibration(Done done)
{
    finish(done, _notWired(QStringLiteral("cancelMagCalibration")));
}

void MavlinkAdapter::goLocation(const QGeoCoordinate &target, Done done)
{
    Q_UNUSED(target);
    finish(done, _notWired(QStringLiteral("goLocation")));
}

void MavlinkAdapter::_handleMissionCount(const mavlink::MissionCount &) {}
void MavlinkAdapter::_handleMissionItem(const mavlink::MissionItem &) {}
void MavlinkAdapter::_handleMissionItemInt(const mavlink::MissionItemInt &) {}
void MavlinkAdapter::_handleMissionCurrent(const mavlink::MissionCurrent &) {}
void MavlinkAdapter::_handleMissionRequestInt(const mavlink::MissionRequestInt &) {}
void MavlinkAdapter::_handleMissionRequest(const mavlink::MissionRequest &) {}
void MavlinkAdapter::_handleMissionAck(const mavlink::MissionAck &) {}
void MavlinkAdapter::_handleParamValue(const mavlink::ParamValue &) {}
void MavlinkAdapter::_handleParamRequestRead(const mavlink::ParamRequestRead &) {}
