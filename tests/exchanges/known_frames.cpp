/*
 * Builds, once, the table pairing each command send with the exact frame it must produce, for
 * frame tests to replay against a service. Each send drives the service through its own calls or
 * through MavlinkCommandUtil on the link's outlet. Entries that confirm, accept or cancel a
 * calibration carry a prepare step that first starts a run, so the send has a run to act on. The
 * helpers turn failing results into test failures and reach the MAVLink adapter behind the
 * service.
 */
#include "known_frames.h"

#include "mavlink_adapter.h"
#include "mavlink_command_util.h"
#include "mavlink_messages.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QTest>

namespace {

void succeeds(nimbrel::Result<void> result)
{
    // The error text is read only when the result failed, so a successful result is never asked
    // for its error.
    QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
}

MavlinkCommandUtil::Outlet outlet(TelemetryService &service)
{
    // Sends made directly through MavlinkCommandUtil write through this outlet of the service's
    // link instead of through a service method.
    return service.link().outlet();
}

// A run's end that nobody waits for.
void ignored(const CalibrationResult &) {}

MavlinkAdapter &adapterOf(TelemetryService &service)
{
    // Precondition: the service's protocol adapter is a MavlinkAdapter, as every send in the table
    // expects; the cast result is dereferenced directly.
    return *qobject_cast<MavlinkAdapter *>(service.protocolAdapter());
}

// Asked for as seq 2: the item's own seq and autocontinue flag are not sent.
const Waypoint kItem(5, QGeoCoordinate(47.398, 8.546), 100, 16, 0, 2, 0, 0, true, false);

} // namespace

const std::vector<KnownFrame> &knownFrames()
{
    using Service = TelemetryService;
    // A function-local static, so the vector is built on the first call and every later call
    // returns the same entries in this order.
    static const std::vector<KnownFrame> frames{
        // Without the force value (param2 0): the aircraft's own checks decide.
        {"arm", [](Service &service) { service.setArmed(true); },
         "fd21000000ff004c00000000803f000000000000000000000000000000000000000000000000900101000023ca"},
        {"disarm", [](Service &service) { service.setArmed(false); },
         "fd21000000ff004c000000000000000000000000000000000000000000000000000000000000900101000045ae"},
        {"mode FBWA", [](Service &service) { service.setFlightMode(QStringLiteral("FBWA")); },
         "fd21000000ff004c00000000803f0000a0400000000000000000000000000000000000000000b0000100003e54"},
        {"mode RTL", [](Service &service) { service.setFlightMode(QStringLiteral("RTL")); },
         "fd21000000ff004c00000000803f000030410000000000000000000000000000000000000000b0000100007eae"},
        {"ATTITUDE every 100 ms", [](Service &service) { service.setAttitudeInterval(); },
         "fd21000000ff004c00000000f0410050c3470000000000000000000000000000000000000000ff010100000f21"},
        {"HOME_POSITION asked for", [](Service &service) { service.requestHomePosition(); },
         "fd21000000ff004c00000000724300000000000000000000000000000000000000000000000000020100009670"},
        {"go-to at the present height",
         [](Service &service) {
             // The go-to takes its height from the record's relative altitude, so that value is
             // set just before the call.
             service.telemetryData()->updateRelativeAltitude(61.25);
             service.goLocation(QGeoCoordinate(47.3977418, 8.5455939));
         },
         "fd23000000ff004b0000000080bf0000803f00000000000000004a52401c43f4170500007542c00001000300004911"},
        {"go-to truncates toward zero",
         [](Service &service) {
             service.telemetryData()->updateRelativeAltitude(0);
             // In MAVLink's degrees-times-10^7 integers these are 1.9 and -1.9; truncation gives 1
             // and -1, where rounding would give 2 and -2.
             service.goLocation(QGeoCoordinate(0.00000019, -0.00000019));
         },
         "fd23000000ff004b0000000080bf0000803f000000000000000001000000ffffffff00000000c0000100030000e366"},
        {"accelerometer calibration", [](Service &service) { service.startAccelerometerCalibration({}, {}); },
         "fd21000000ff004c0000000000000000000000000000000000000000803f0000000000000000f100010000064c"},
        {"board level calibration", [](Service &service) { service.startBoardLevelCalibration({}); },
         "fd21000000ff004c000000000000000000000000000000000000000000400000000000000000f10001000029bd"},
        {"airspeed calibration", [](Service &service) { service.startAirspeedCalibration({}); },
         "fd21000000ff004c000000000000000000000000803f00000000000000000000000000000000f100010001d658"},
        {"accelerometer position 3", [](Service &service) { service.confirmAccelerometerPosition(); },
         "fd21000000ff004c000000004040000000000000000000000000000000000000000000000000bda50100005326",
         [](Service &service) {
             // The position request is fed straight to the adapter's calibration handler, as if
             // the aircraft had asked for position 3, so the confirm that follows answers that
             // position.
             service.startAccelerometerCalibration([](int) {}, ignored);
             adapterOf(service).accelerometerCalibration().handlePositionRequest(3);
         }},
        {"compass start", [](Service &service) { service.startCompassCalibration({}, {}); },
         "fd21000000ff004c0000000000000000803f0000803f00000000000000000000000000000000b8a501000134ba"},
        {"compass accept", [](Service &service) { service.acceptCompassCalibration(); },
         "fd21000000ff004c000000000000000000000000000000000000000000000000000000000000b9a50100015ad0",
         [](Service &service) {
             service.startCompassCalibration({}, ignored);
             // Stands for the aircraft reporting compass 0 calibrated with MAG_CAL_SUCCESS, so the
             // accept follows a run that has ended successfully.
             adapterOf(service).compassCalibration().handleMagCalReport(
                 nimbrel::mavlink::MagCalReport{.compass_id = 0, .cal_status = nimbrel::mavlink::MAG_CAL_SUCCESS});
         }},
        {"compass cancel", [](Service &service) { service.cancelCompassCalibration(); },
         "fd21000000ff004c000000000000000000000000000000000000000000000000000000000000baa501000127dc",
         [](Service &service) { service.startCompassCalibration({}, ignored); }},
        {"parameter list", [](Service &service) { service.requestParameters(succeeds); },
         "fd02000000ff001500000100260f"},
        {"parameter read",
         [](Service &service) { service.protocolAdapter()->requestParameter(QStringLiteral("THR_MAX"), {}); },
         "fd14000000ff00140000ffff01005448525f4d4158000000000000000000a842"},
        {"parameter write", [](Service &service) { MavlinkCommandUtil::setParameter(QStringLiteral("THR_MAX"), 2, 75, outlet(service)); },
         "fd17000000ff001700000000964201005448525f4d415800000000000000000002bb33"},
        {"mission list", [](Service &service) { service.requestWaypoints(); }, "fd03000000ff002b00000100004449"},
        {"mission count", [](Service &service) { QVERIFY(MavlinkCommandUtil::sendMissionCount(4, outlet(service))); },
         "fd09000000ff002c0000040001000000000000f0f7"},
        {"mission item request", [](Service &service) { QVERIFY(MavlinkCommandUtil::requestMissionItem(2, 0, outlet(service))); },
         "fd05000000ff0033000002000100001339"},
        {"mission acknowledgement", [](Service &service) { MavlinkCommandUtil::sendMissionAck(outlet(service)); },
         "fd08000000ff002f00000100000000000000a1e4"},
        {"mission item, integer position", [](Service &service) { QVERIFY(MavlinkCommandUtil::sendMissionItemInt(kItem, 2, outlet(service))); },
         "fd26000000ff0049000000000000000000400000000000000000605c401c200418050000c84202001000010003010100cc8e"},
        {"mission item, position in degrees", [](Service &service) { QVERIFY(MavlinkCommandUtil::sendMissionItem(kItem, 2, outlet(service))); },
         "fd26000000ff00270000000000000000004000000000000000008d973d426abc08410000c842020010000100030101004e75"},
    };
    return frames;
}
