/*
 * Simulates the vehicle's compass calibration on a repeating timer. start() builds one run state
 * per scripted compass, each tick advances every compass and sends progress or a report through
 * the fake vehicle, and accept or cancel clears the states and stops the timer. A compass's id is
 * its index in the run list, and cal_mask sets one bit per compass.
 */
#include "mag_cal_responder.h"

#include "fake_vehicle.h"
#include "mavlink_enums.h"

#include <algorithm>

using namespace nimbrel::mavlink;

MagCalResponder::MagCalResponder(FakeVehicle &vehicle, QObject *parent) : QObject(parent), m_vehicle(vehicle)
{
    m_stream.setInterval(100);
    connect(&m_stream, &QTimer::timeout, this, &MagCalResponder::tick);
}

bool MagCalResponder::isRunning() const
{
    return std::any_of(m_compasses.begin(), m_compasses.end(), [](const State &compass) {
        return compass.status == MAG_CAL_RUNNING_STEP_ONE || compass.status == MAG_CAL_RUNNING_STEP_TWO;
    });
}

int MagCalResponder::answer(const CommandLong &command)
{
    switch (command.command) {
    case MAV_CMD_DO_START_MAG_CAL:
        return start(command);
    case MAV_CMD_DO_ACCEPT_MAG_CAL:
        return accept();
    case MAV_CMD_DO_CANCEL_MAG_CAL:
        stop();
        return MAV_RESULT_ACCEPTED;
    default:
        return -1;
    }
}

int MagCalResponder::start(const CommandLong &command)
{
    if (m_vehicle.armed()) {
        m_vehicle.sendText(MAV_SEVERITY_NOTICE, QStringLiteral("Disarm to allow compass calibration"));
        return MAV_RESULT_FAILED;
    }
    // Only a param3 of exactly 1 asks for saving; any other value leaves autosaved at 0 in the
    // reports.
    m_save = command.param3 == 1;
    m_compasses.clear();
    for (const Compass &script : std::as_const(m_script))
        m_compasses << State{.script = script, .status = MAG_CAL_RUNNING_STEP_ONE};
    m_stream.start();
    return MAV_RESULT_ACCEPTED;
}

int MagCalResponder::accept()
{
    // An empty run counts as not good, so accepting before any start is refused.
    const bool allGood = !m_compasses.isEmpty() && std::all_of(m_compasses.begin(), m_compasses.end(), [](const State &c) {
        return c.status == MAG_CAL_SUCCESS;
    });
    if (!allGood)
        return MAV_RESULT_FAILED;
    stop();
    return MAV_RESULT_ACCEPTED;
}

void MagCalResponder::stop()
{
    m_compasses.clear();
    m_stream.stop();
}

void MagCalResponder::tick()
{
    for (qsizetype id = 0; id < m_compasses.size(); ++id)
        advance(uint8_t(id), m_compasses[id]);
}

void MagCalResponder::advance(uint8_t id, State &compass)
{
    if (compass.status == MAG_CAL_SUCCESS || compass.status == MAG_CAL_FAILED) {
        sendReport(id, compass);
        return;
    }
    // Ticks below 1 act as 1, so such a compass ends on its first tick. With 10 ticks, tick 4 is
    // 40 % in step one, tick 5 is 50 % in step two, and tick 10 brings the report; a stalling
    // compass stays at tick 10 and keeps sending 100 % progress.
    const int ticks = std::max(1, compass.script.ticks);
    compass.tick = std::min(compass.tick + 1, ticks);
    const int percent = compass.tick * 100 / ticks;
    if (compass.tick == ticks && compass.script.outcome != Outcome::stall) {
        compass.status = compass.script.outcome == Outcome::success ? MAG_CAL_SUCCESS : MAG_CAL_FAILED;
        sendReport(id, compass);
        return;
    }
    compass.status = percent < 50 ? MAG_CAL_RUNNING_STEP_ONE : MAG_CAL_RUNNING_STEP_TWO;
    // With three compasses the mask is (1 << 3) - 1 = 7.
    m_vehicle.send(MagCalProgress{.compass_id = id, .cal_mask = uint8_t((1u << m_compasses.size()) - 1),
                                  .cal_status = compass.status, .attempt = 1, .completion_pct = uint8_t(percent)});
}

void MagCalResponder::sendReport(uint8_t id, const State &compass)
{
    const bool good = compass.status == MAG_CAL_SUCCESS;
    m_vehicle.send(MagCalReport{.compass_id = id, .cal_mask = uint8_t((1u << m_compasses.size()) - 1),
                                .cal_status = compass.status, .autosaved = uint8_t(good && m_save),
                                .fitness = good ? 8.5f : 120.0f, .ofs_x = 35, .ofs_y = -12, .ofs_z = 60,
                                .diag_x = 1, .diag_y = 1, .diag_z = 1, .orientation_confidence = 1});
}
