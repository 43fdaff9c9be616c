#include "base_waypoint_edit_controller.h"
#include "base_waypoint_settings.h"
#include "fake_vehicle.h"
#include "location_util.h"
#include "mission_planning_binding.h"
#include "mission_planning_controller.h"
#include "normal_waypoint.h"
#include "option_setting.h"
#include "registry.h"
#include "scripted_position_source.h"
#include "slider_setting.h"
#include "station.h"
#include "telemetry_data.h"
#include "test_suite.h"
#include "transfer_progress.h"
#include "translator.h"
#include "ui_util.h"
#include "waypoint_adapter.h"
#include "waypoint_editor.h"
#include "waypoint_kinds.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(QList<nimbrel::mavlink::MissionItemInt>)
Q_DECLARE_METATYPE(FakeVehicle::ItemRequest)
Q_DECLARE_METATYPE(FakeVehicle::MissionMisbehaviour)

namespace {

const QGeoCoordinate kHome(-35.3632621, 149.1652374);
constexpr float kHomeAltitude = 584; // m above sea level

// Degrees x 10^7 as the station puts them on the wire: truncated toward zero, but a
// whole number of 10^-7 degrees (as every downloaded position is) stays that number.
int32_t e7(double degrees)
{
    const double scaled = degrees * 1e7;
    return int32_t(std::abs(scaled - std::round(scaled)) < 1e-6 ? std::round(scaled) : std::trunc(scaled));
}

// An item as the vehicle holds it: relative altitude unless told otherwise.
MissionItemInt wireItem(uint16_t command, const QGeoCoordinate &at, float z, std::array<float, 4> params = {},
                    uint8_t frame = MAV_FRAME_GLOBAL_RELATIVE_ALT)
{
    return {.frame = frame, .command = command, .autocontinue = 1, .param1 = params[0], .param2 = params[1],
            .param3 = params[2], .param4 = params[3], .x = e7(at.latitude()), .y = e7(at.longitude()), .z = z};
}

MissionItemInt homeItem()
{
    return wireItem(MAV_CMD_NAV_WAYPOINT, kHome, kHomeAltitude, {}, MAV_FRAME_GLOBAL);
}

QGeoCoordinate east(double metres)
{
    return kHome.atDistanceAndAzimuth(metres, 90);
}

// A position as it comes back from the aircraft: degrees x 10^7.
QGeoCoordinate onWire(const QGeoCoordinate &at)
{
    return QGeoCoordinate(e7(at.latitude()) / 1e7, e7(at.longitude()) / 1e7);
}

// A plan item as the planner holds it after a download: seq, the item in its frame, not current.
Waypoint planned(int seq, const MissionItemInt &from, double altitude)
{
    return Waypoint(seq, QGeoCoordinate(from.x / 1e7, from.y / 1e7), altitude, from.command, from.param1,
                    from.param2, from.param3, from.param4, false, from.autocontinue == 1, from.frame);
}

// Three plan items of the operator's, numbered as the planner numbers them.
QList<Waypoint> operatorPlan()
{
    return {Waypoint(0, {-35.3612, 149.1682}, 100, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, false),
            Waypoint(1, {-35.3598, 149.1701}, 120.5, MAV_CMD_NAV_LOITER_TIME, 30, 0, -60, 1, false, false),
            Waypoint(2, {-35.3625, 149.1660}, 0, MAV_CMD_NAV_LAND, 0, 0, 0, 0, false, false)};
}

// The planner on its page's binding, beside the station's services and an aircraft on
// 127.0.0.1 over TCP that knows its home; the operator's feedback recorded.
struct Transfer
{
    static constexpr int pageOwner = 23;

    FakeVehicle vehicle;
    Station station;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};
    QSignalSpy dialogs{UiUtil::instance(), &UiUtil::progressDialogRequested};
    MissionPlanningController *controller = nullptr;
    qsizetype toastsRead = 0;

    explicit Transfer(std::chrono::milliseconds uploadLimit = 5s)
        : station({.detection = 3s, .mavlink = {.missions = {.upload = uploadLimit, .downloadAnswer = 100ms}}})
    {
        station.env.useLocale(QStringLiteral("en_US"));
        LocationUtil::setSourceFactory(ScriptedPositionSource::factory());
        nimbrel::Registry::setCurrentOwner(pageOwner);
        MissionPlanningBinding::dependencies();
        controller = nimbrel::Registry::find<MissionPlanningController>();
        nimbrel::Registry::setCurrentOwner(0);
        vehicle.setHome(kHome, kHomeAltitude);
    }

    TelemetryData *record() const { return station.service->telemetryData(); }

    // Links up and waits until the station speaks MAVLink with the aircraft and knows its
    // home and armed state.
    bool connect(bool armed = false)
    {
        vehicle.setArmed(armed);
        if (!station.connectTo(vehicle))
            return false;
        vehicle.sendHeartbeatEvery(20);
        const int status = vehicle.sendSysStatusEvery(5);
        const bool mavlink = QTest::qWaitFor(
            [&] { return station.service->currentProtocol() == QStringLiteral("mavlink"); },
                nimbrel::test::kStateWaitMs);
        vehicle.stopSending(status);
        vehicle.sendHome();
        return mavlink && QTest::qWaitFor([&] { return record()->home().isValid() && record()->armed() == armed; },
                                          nimbrel::test::kStateWaitMs);
    }

    // The next toast not read yet, waited for: its kind and message.
    std::pair<UiUtil::ToastKind, QString> nextToast(int timeoutMs = nimbrel::test::kStateWaitMs)
    {
        if (!QTest::qWaitFor([&] { return toasts.size() > toastsRead; }, timeoutMs))
            return {UiUtil::ToastKind::info, QStringLiteral("no toast")};
        const QList<QVariant> &toast = toasts.at(toastsRead++);
        return {toast.at(0).value<UiUtil::ToastKind>(), toast.at(2).toString()};
    }

    bool everyDialogClosed() const
    {
        return std::ranges::none_of(dialogs, [](const QList<QVariant> &dialog) {
            return UiUtil::isProgressDialogOpen(dialog.at(0).toInt());
        });
    }
    QStringList dialogMessages() const
    {
        QStringList messages;
        for (const QList<QVariant> &dialog : dialogs)
            messages << dialog.at(1).toString();
        return messages;
    }
};

using Toast = std::pair<UiUtil::ToastKind, QString>;

Toast toast(UiUtil::ToastKind kind, const char *key)
{
    return {kind, nimbrel::tr(QString::fromLatin1(key))};
}

// The failure toast of an upload, with the aircraft's reason.
Toast uploadFailed(const QString &reason)
{
    return {UiUtil::ToastKind::error,
            nimbrel::tr(QStringLiteral("mission.upload.failed.reason")).replace(QStringLiteral("{reason}"), reason)};
}

QString downloadFailed(const QString &reason)
{
    return nimbrel::tr(QStringLiteral("mission.download.failed")).replace(QStringLiteral("{reason}"), reason);
}

// The uploaded parameter a card of `kind` titled `titleKey` shows; the altitude for the
// altitude's card.
float uploadedField(const WaypointKindRow &kind, const QString &titleKey, const MissionItemInt &uploaded)
{
    for (const WaypointKindField &field : kind.fields)
        if (field.slot > 0 && titleKey == QLatin1String(field.labelKey))
            return std::array{uploaded.param1, uploaded.param2, uploaded.param3, uploaded.param4}[field.slot - 1];
    return uploaded.z;
}

int controlledFields(const WaypointKindRow &kind)
{
    using Control = WaypointKindField::Control;
    return int(std::ranges::count_if(kind.fields, [](const WaypointKindField &field) {
        return field.control == Control::Slider || field.control == Control::Options;
    }));
}

} // namespace

class TestMissionTransfer : public QObject
{
    Q_OBJECT

private slots:
    // The aircraft holds the home item and the plan numbered from 1, after the success
    // toast; the home item is where the aircraft says its home is, a waypoint with an
    // unset yaw while disarmed. Whichever form the aircraft asks with, it gets
    // MISSION_ITEM_INT. The plan itself stays as it was.
    void uploadPutsThePlanBehindAHomeItem_data()
    {
        QTest::addColumn<bool>("armed");
        QTest::addColumn<FakeVehicle::ItemRequest>("request");
        QTest::newRow("disarmed, MISSION_REQUEST") << false << FakeVehicle::ItemRequest::Legacy;
        QTest::newRow("armed, MISSION_REQUEST_INT") << true << FakeVehicle::ItemRequest::Int;
    }

    void uploadPutsThePlanBehindAHomeItem()
    {
        QFETCH(bool, armed);
        QFETCH(FakeVehicle::ItemRequest, request);
        Transfer t;
        t.vehicle.setItemRequest(request);
        QVERIFY(t.connect(armed));
        t.controller->replaceWaypoints(operatorPlan());

        t.controller->uploadMission();
        QCOMPARE(t.nextToast(), toast(UiUtil::ToastKind::success, "mission.upload.success"));
        QCOMPARE(t.dialogMessages(), QStringList{nimbrel::tr(QStringLiteral("mission.upload.loading"))});
        QVERIFY(t.everyDialogClosed());

        const QList<MissionItemInt> held = t.vehicle.mission();
        QCOMPARE(held.size(), 4);
        QCOMPARE(held[0].command, uint16_t(MAV_CMD_NAV_WAYPOINT));
        QCOMPARE(held[0].x, e7(kHome.latitude()));
        QCOMPARE(held[0].y, e7(kHome.longitude()));
        QCOMPARE(held[0].z, kHomeAltitude);
        QCOMPARE(held[0].current, uint8_t(1));
        QCOMPARE(std::isnan(held[0].param4), !armed);
        for (int seq = 1; seq < 4; ++seq) {
            const Waypoint &sent = operatorPlan()[seq - 1];
            QCOMPARE(held[seq].seq, uint16_t(seq));
            QCOMPARE(held[seq].frame, uint8_t(MAV_FRAME_GLOBAL_RELATIVE_ALT));
            QCOMPARE(held[seq].command, uint16_t(sent.command()));
            QCOMPARE(held[seq].x, e7(sent.position().latitude()));
            QCOMPARE(held[seq].y, e7(sent.position().longitude()));
            QCOMPARE(held[seq].z, float(sent.altitude()));
            QCOMPARE(held[seq].param3, float(sent.param3()));
        }
        QCOMPARE(t.vehicle.receivedOf<MissionItemInt>().size(), 4);
        QVERIFY(t.vehicle.receivedOf<MissionItem>().isEmpty());
        QCOMPARE(t.controller->waypoints(), operatorPlan());
    }

    // A refusal, an ACCEPTED before every item, a request beyond the mission and a silent
    // aircraft are failures, never a success, each with its reason; the aircraft and the
    // record keep their mission.
    void aFailedUploadSaysSo_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << "refused" << "the aircraft reported an error";
        QTest::newRow("no space") << "no space" << "the aircraft has no room for 4 items";
        QTest::newRow("accepted after 2 of 4 items") << "early" << "the aircraft accepted before receiving every item";
        QTest::newRow("asked beyond the mission") << "beyond" << "the aircraft asked for item 4, but the mission has 4 items";
        QTest::newRow("silent") << "silent" << "the aircraft stopped answering after 0 of 4 items";
    }

    void aFailedUploadSaysSo()
    {
        QFETCH(QString, way);
        QFETCH(QString, reason);
        Transfer t(1s);
        const QList<MissionItemInt> own{homeItem(), wireItem(MAV_CMD_NAV_WAYPOINT, east(400), 80)};
        t.vehicle.setMission(own);
        if (way == QLatin1String("refused"))
            t.vehicle.setMissionAckType(MAV_MISSION_ERROR);
        if (way == QLatin1String("no space"))
            t.vehicle.setMissionAckType(MAV_MISSION_NO_SPACE);
        if (way == QLatin1String("early"))
            t.vehicle.setMissionMisbehaviour({.acceptAfter = 2});
        t.vehicle.setHandler([&](const StoredFrame &frame) {
            if (frame.msgid() != MissionCount::msgid || (way != QLatin1String("beyond") && way != QLatin1String("silent")))
                return false;
            if (way == QLatin1String("beyond"))
                t.vehicle.send(MissionRequest{.target_system = 255, .seq = frame.decode<MissionCount>().count});
            return true;
        });
        QVERIFY(t.connect());
        t.controller->replaceWaypoints(operatorPlan());

        t.controller->uploadMission();
        QCOMPARE(t.nextToast(), uploadFailed(reason));
        QVERIFY(t.everyDialogClosed());
        QCOMPARE(t.vehicle.mission().size(), own.size());
        QCOMPARE(t.controller->waypoints(), operatorPlan());
        QVERIFY(t.record()->waypoints().isEmpty());
    }

    // ArduPlane acknowledges a fence upload with the fence's mission type: such an ACK
    // before the first item does not end the mission's upload, which succeeds on the
    // mission's own ACK, item after item.
    void anAckOfTheFenceDoesNotEndTheUpload()
    {
        Transfer t;
        t.vehicle.setMissionMisbehaviour({.foreignAckType = MAV_MISSION_TYPE_FENCE});
        QVERIFY(t.connect());
        t.controller->replaceWaypoints(operatorPlan());
        t.controller->uploadMission();
        QCOMPARE(t.nextToast(), toast(UiUtil::ToastKind::success, "mission.upload.success"));
        QCOMPARE(t.vehicle.receivedOf<MissionItemInt>().size(), 4);
        QCOMPARE(t.vehicle.mission().size(), 4);
        QCOMPARE(t.record()->waypoints().size(), 4);
    }

    // Over a slow radio the aircraft asks for an item every 300 ms: 40 items take 12 s,
    // longer than the 5 s the aircraft may stay silent, and the upload still succeeds.
    void aSlowRadioCarriesALongMission()
    {
        Transfer t;
        t.vehicle.setItemRequestDelay(300);
        QVERIFY(t.connect());
        QList<Waypoint> plan;
        for (int i = 0; i < 40; ++i)
            plan << Waypoint(i, east(100 + 50 * i), 100, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, false);
        t.controller->replaceWaypoints(plan);

        t.controller->uploadMission();
        QCOMPARE(t.nextToast(30000), toast(UiUtil::ToastKind::success, "mission.upload.success"));
        QCOMPARE(t.vehicle.mission().size(), 41);
        QCOMPARE(t.vehicle.mission().last().x, e7(plan.last().position().latitude()));
        QVERIFY(t.everyDialogClosed());
    }

    // The dialog shows a bar from the start, not a spinner, then "item N of M" as the items
    // go or come, the bar filled to match, at most four times a second however fast the
    // aircraft is; the counts only grow.
    void theDialogCountsTheItems_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("upload") << true;
        QTest::newRow("download") << false;
    }

    void theDialogCountsTheItems()
    {
        QFETCH(bool, upload);
        Transfer t;
        t.vehicle.setItemRequestDelay(10);
        t.vehicle.setItemAnswerDelay(10);
        QList<Waypoint> plan;
        QList<MissionItemInt> mission{homeItem()};
        for (int i = 0; i < 40; ++i) {
            plan << Waypoint(i, east(100 + 20 * i), 100, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, false);
            mission << wireItem(MAV_CMD_NAV_WAYPOINT, east(100 + 20 * i), 100);
        }
        t.vehicle.setMission(mission);
        QVERIFY(t.connect());
        t.controller->replaceWaypoints(plan);
        QSignalSpy progressed(UiUtil::instance(), &UiUtil::progressDialogProgressed);
        QElapsedTimer elapsed;
        elapsed.start();
        if (upload)
            t.controller->uploadMission();
        else
            t.controller->downloadMission();
        QCOMPARE(t.nextToast(30000).first, UiUtil::ToastKind::success);
        const qint64 ms = elapsed.elapsed();
        QVERIFY(t.everyDialogClosed());

        QVERIFY(progressed.size() >= 3);
        QCOMPARE(progressed.first().at(1).toDouble(), 0.0);
        QCOMPARE(progressed.first().at(2).toString(), QString());
        const QRegularExpression count(QStringLiteral("^item (\\d+) of 41$"));
        int last = -1;
        for (qsizetype i = 1; i < progressed.size(); ++i) {
            const QRegularExpressionMatch match = count.match(progressed.at(i).at(2).toString());
            QVERIFY2(match.hasMatch(), qPrintable(progressed.at(i).at(2).toString()));
            const int done = match.captured(1).toInt();
            QVERIFY(done >= last);
            QCOMPARE(progressed.at(i).at(1).toDouble(), done / 41.0);
            last = done;
        }
        QVERIFY(last > 0);
        // The first update and then one per 100 ms at most.
        QVERIFY2(progressed.size() <= 2 + ms / TransferProgress::kRefreshMs + 1,
                 qPrintable(QStringLiteral("%1 updates in %2 ms").arg(progressed.size()).arg(ms)));
    }

    // Nothing to send, or no link that carries missions: the operator is told, and the
    // record's mission stays as it was for a later download to find.
    void anUploadWithoutAWayFails_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<UiUtil::ToastKind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty plan") << "empty" << false << UiUtil::ToastKind::warning
                                    << nimbrel::tr(QStringLiteral("mission.upload.no_waypoints"));
        const QString noLink = uploadFailed(nimbrel::tr(QStringLiteral("mission.transfer.no_link"))).second;
        QTest::newRow("no adapter") << "none" << true << UiUtil::ToastKind::error << noLink;
        QTest::newRow("CRSF") << "crsf" << true << UiUtil::ToastKind::error << noLink;
    }

    void anUploadWithoutAWayFails()
    {
        QFETCH(QString, way);
        QFETCH(bool, dialog);
        QFETCH(UiUtil::ToastKind, kind);
        QFETCH(QString, message);
        Transfer t;
        if (way == QLatin1String("empty"))
            QVERIFY(t.connect());
        else
            t.controller->replaceWaypoints(operatorPlan());
        if (way == QLatin1String("crsf"))
            QVERIFY(t.station.service->setAdapter(QStringLiteral("crsf")));

        t.controller->uploadMission();
        QCOMPARE(t.nextToast(), Toast(kind, message));
        QCOMPARE(t.dialogs.size(), dialog ? 1 : 0);
        QVERIFY(t.everyDialogClosed());
        QVERIFY(t.record()->waypoints().isEmpty());
        QVERIFY(t.vehicle.receivedOf<MissionCount>().isEmpty());
    }

    // The plan becomes the aircraft's mission without its home item, numbered from 0, as
    // received: DO commands and a return to launch without a position included, each
    // altitude in its frame, whatever fence items or counts for others come with it. A mission that
    // is not whole, that holds an item without a sound position, that is larger than
    // ArduPlane can hold, or that the plan cannot hold, fails with its reason and leaves
    // the plan as it was; so does a home item alone.
    void downloadShowsTheAircraftsMission_data()
    {
        QTest::addColumn<QList<MissionItemInt>>("mission");
        QTest::addColumn<QString>("misstep"); // "", "reordered", "lost" or "foreign count"
        QTest::addColumn<FakeVehicle::MissionMisbehaviour>("misbehaviour");
        QTest::addColumn<QList<Waypoint>>("plan"); // what the plan holds after
        QTest::addColumn<UiUtil::ToastKind>("kind");
        QTest::addColumn<QString>("message");

        const QList<Waypoint> before{Waypoint(0, east(900), 60, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, false)};
        const QString success = nimbrel::tr(QStringLiteral("mission.download.success"));
        const QString none = nimbrel::tr(QStringLiteral("mission.download.no_waypoints"));
        const auto warning = UiUtil::ToastKind::warning;
        const auto error = UiUtil::ToastKind::error;
        const FakeVehicle::MissionMisbehaviour usual;

        const QList<MissionItemInt> four{homeItem(), wireItem(MAV_CMD_NAV_TAKEOFF, east(100), 50, {15}),
                                         wireItem(MAV_CMD_NAV_LOITER_TIME, east(300), 80, {30, 0, -60, 1}),
                                         wireItem(MAV_CMD_NAV_WAYPOINT, east(500), 100.5f, {0, 0, 20, 0}),
                                         wireItem(MAV_CMD_NAV_LAND, east(50), 0)};
        QList<Waypoint> fourPlanned;
        for (int seq = 1; seq < 5; ++seq)
            fourPlanned << planned(seq - 1, four[seq], four[seq].z);
        QTest::newRow("home and four items") << four << "" << usual << fourPlanned << UiUtil::ToastKind::success
                                             << success;
        QTest::newRow("items out of order") << four << "reordered" << usual << fourPlanned
                                            << UiUtil::ToastKind::success << success;
        QTest::newRow("fence items among them") << four << "" << FakeVehicle::MissionMisbehaviour{.fenceItems = true}
                                                << fourPlanned << UiUtil::ToastKind::success << success;
        QTest::newRow("a count for another system first") << four << "foreign count" << usual << fourPlanned
                                                          << UiUtil::ToastKind::success << success;
        QTest::newRow("one item lost")
            << four << "lost" << usual << before << error
            << downloadFailed(QStringLiteral("the aircraft stopped answering after item 2 of 5"));
        QTest::newRow("broken off after item 3")
            << four << "" << FakeVehicle::MissionMisbehaviour{.silentFrom = 3} << before << error
            << downloadFailed(QStringLiteral("the aircraft stopped answering after item 3 of 5"));
        QTest::newRow("NaN item") << four << "" << FakeVehicle::MissionMisbehaviour{.nonFiniteSeq = 2} << before
                                  << error << downloadFailed(QStringLiteral("item 2 has no valid position"));
        QTest::newRow("65535 items announced")
            << four << "" << FakeVehicle::MissionMisbehaviour{.announcedCount = 65535} << before << error
            << downloadFailed(QStringLiteral("the aircraft announced 65535 items, more than the 5000 ArduPlane can hold"));
        QTest::newRow("home only") << QList<MissionItemInt>{homeItem()} << "" << usual << before << warning << none;
        QTest::newRow("no mission") << QList<MissionItemInt>{} << "" << usual << before << warning << none;

        const MissionItemInt speed = wireItem(MAV_CMD_DO_CHANGE_SPEED, {0, 0}, 0, {0, 18, -1, 0}, MAV_FRAME_MISSION);
        const MissionItemInt rtl = wireItem(MAV_CMD_NAV_RETURN_TO_LAUNCH, {0, 0}, 0);
        QTest::newRow("DO command and return to launch")
            << QList<MissionItemInt>{homeItem(), four[1], speed, rtl} << "" << usual
            << QList<Waypoint>{planned(0, four[1], 50), planned(1, speed, 0), planned(2, rtl, 0)}
            << UiUtil::ToastKind::success << success;

        const MissionItemInt aboveSea =
            wireItem(MAV_CMD_NAV_WAYPOINT, east(200), kHomeAltitude + 100.5f, {}, MAV_FRAME_GLOBAL);
        QTest::newRow("above sea level") << QList<MissionItemInt>{homeItem(), aboveSea} << "" << usual
                                         << QList<Waypoint>{planned(0, aboveSea, aboveSea.z)}
                                         << UiUtil::ToastKind::success << success;
        const MissionItemInt terrain = wireItem(MAV_CMD_NAV_WAYPOINT, east(200), 40, {}, MAV_FRAME_GLOBAL_TERRAIN_ALT_INT);
        QTest::newRow("above terrain")
            << QList<MissionItemInt>{homeItem(), four[1], terrain} << "" << usual << before << error
            << downloadFailed(QStringLiteral("item 2 has its altitude above terrain (frame 11), which a plan cannot "
                                             "hold"));
    }

    void downloadShowsTheAircraftsMission()
    {
        QFETCH(QList<MissionItemInt>, mission);
        QFETCH(QString, misstep);
        QFETCH(FakeVehicle::MissionMisbehaviour, misbehaviour);
        QFETCH(QList<Waypoint>, plan);
        QFETCH(UiUtil::ToastKind, kind);
        QFETCH(QString, message);
        Transfer t;
        t.vehicle.setMission(mission);
        t.vehicle.setMissionMisbehaviour(misbehaviour);
        bool reordered = false;
        t.vehicle.setHandler([&](const StoredFrame &frame) {
            if (misstep == QLatin1String("foreign count") && frame.msgid() == MissionRequestList::msgid)
                t.vehicle.send(MissionCount{.target_system = 7, .count = 2});
            if (frame.msgid() != MissionRequestInt::msgid)
                return false;
            const uint16_t seq = frame.decode<MissionRequestInt>().seq;
            if (misstep == QLatin1String("lost"))
                return seq == 2;
            if (misstep != QLatin1String("reordered") || seq != 1 || reordered)
                return false;
            reordered = true;
            for (const uint16_t early : {uint16_t(3), uint16_t(1)}) {
                MissionItemInt sent = mission[early];
                sent.seq = early;
                sent.target_system = 255;
                t.vehicle.send(sent);
            }
            return true;
        });
        QVERIFY(t.connect());
        const QList<Waypoint> before{Waypoint(0, east(900), 60, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, false)};
        t.controller->replaceWaypoints(before);

        t.controller->downloadMission();
        QCOMPARE(t.nextToast(), Toast(kind, message));
        QCOMPARE(t.controller->waypoints(), plan);
        QCOMPARE(t.dialogMessages(), QStringList{nimbrel::tr(QStringLiteral("mission.download.loading"))});
        QVERIFY(t.everyDialogClosed());
        if (misbehaviour.announcedCount > 0)
            QVERIFY(t.vehicle.receivedOf<MissionRequestInt>().isEmpty());
    }

    // No link, or one that carries no missions: nothing is asked, and the operator is told
    // why at once; the plan stays.
    void aDownloadWithoutAWayFails_data()
    {
        QTest::addColumn<bool>("crsf");
        QTest::newRow("no adapter") << false;
        QTest::newRow("CRSF") << true;
    }

    void aDownloadWithoutAWayFails()
    {
        QFETCH(bool, crsf);
        Transfer t;
        if (crsf)
            QVERIFY(t.station.service->setAdapter(QStringLiteral("crsf")));
        t.controller->replaceWaypoints(operatorPlan());
        t.controller->downloadMission();
        QCOMPARE(t.nextToast(),
                 Toast(UiUtil::ToastKind::error, downloadFailed(nimbrel::tr(QStringLiteral("mission.transfer.no_link")))));
        QCOMPARE(t.controller->waypoints(), operatorPlan());
        QVERIFY(t.everyDialogClosed());
    }

    // A refused upload never becomes the record's mission, and a download takes only what
    // the aircraft sends it, so the refused list never comes back as the aircraft's.
    void aRefusedUploadDoesNotComeBack_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("the aircraft sends its own mission") << true;
        QTest::newRow("the aircraft does not answer the download") << false;
    }

    void aRefusedUploadDoesNotComeBack()
    {
        QFETCH(bool, answers);
        Transfer t;
        const MissionItemInt own = wireItem(MAV_CMD_NAV_WAYPOINT, east(700), 90);
        t.vehicle.setMission({homeItem(), own});
        t.vehicle.setMissionAckType(MAV_MISSION_DENIED);
        t.vehicle.setHandler([&](const StoredFrame &frame) {
            return !answers && frame.msgid() == MissionRequestList::msgid;
        });
        QVERIFY(t.connect());
        t.controller->replaceWaypoints(operatorPlan());
        t.controller->uploadMission();
        QCOMPARE(t.nextToast(), uploadFailed(QStringLiteral("the aircraft denied the mission")));
        QVERIFY(t.record()->waypoints().isEmpty());

        t.controller->downloadMission();
        if (answers) {
            QCOMPARE(t.nextToast(), toast(UiUtil::ToastKind::success, "mission.download.success"));
            QCOMPARE(t.controller->waypoints(), QList<Waypoint>{planned(0, own, 90)});
        } else {
            QCOMPARE(t.nextToast(),
                     Toast(UiUtil::ToastKind::error,
                           downloadFailed(QStringLiteral("the aircraft did not answer the request for its mission"))));
            QCOMPARE(t.controller->waypoints(), operatorPlan());
            QCOMPARE(t.vehicle.receivedOf<MissionRequestList>().size(), 4);
        }
        QVERIFY(t.everyDialogClosed());
    }

    // For every kind and field, what the editor shows of an item nobody has touched is
    // what reaches the aircraft: an item added on the map, and one a change of kind made,
    // uploaded and compared card by card with the frame the aircraft got.
    void untouchedItemsUploadWhatTheEditorShows_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("byKindChange");
        for (const WaypointKindRow &kind : WaypointKinds::all()) {
            QTest::addRow("%s, added", kind.nameKey) << kind.command << false;
            QTest::addRow("%s, by a change of kind", kind.nameKey) << kind.command << true;
        }
    }
    void untouchedItemsUploadWhatTheEditorShows()
    {
        QFETCH(int, command);
        QFETCH(bool, byKindChange);
        Transfer t;
        QVERIFY(t.connect());
        t.controller->_addWaypoint(east(300), byKindChange ? NormalWaypoint::command : command);
        if (byKindChange) {
            const WaypointPtr added = WaypointAdapter::fromLegacyWaypoint(t.controller->waypoints().first());
            t.controller->replaceWaypoints(
                {WaypointAdapter::toLegacyWaypoint(*WaypointEditor::_createNewTypeWaypoint(*added, command))});
        }
        t.toastsRead = t.toasts.size(); // an added return to launch has its own
        t.controller->uploadMission();
        QCOMPARE(t.nextToast(), toast(UiUtil::ToastKind::success, "mission.upload.success"));
        QCOMPARE(t.vehicle.uploadedMission().size(), 2);
        const MissionItemInt uploaded = t.vehicle.uploadedMission().at(1);
        QCOMPARE(int(uploaded.command), command);

        BaseWaypointEditController editor(WaypointAdapter::fromLegacyWaypoint(t.controller->waypoints().first()));
        const auto *panel = new BaseWaypointSettings(&editor);
        const WaypointKindRow &kind = *WaypointKinds::find(command);
        int compared = 0;
        for (QObject *object : panel->cards()) {
            const auto *card = qobject_cast<WaypointSettingCard *>(object);
            const float sent = uploadedField(kind, card->titleKey(), uploaded);
            const QByteArray title = card->titleKey().toUtf8();
            if (const auto *slider = qobject_cast<const SliderSetting *>(card)) {
                QVERIFY2(slider->value() == double(sent), title + " shows " + QByteArray::number(slider->value())
                                                               + ", sends " + QByteArray::number(sent));
                ++compared;
            } else if (const auto *options = qobject_cast<const OptionSetting *>(card)) {
                QVERIFY2(std::trunc(sent) == sent && options->selected() == QVariant(int(sent)),
                         title + " sends " + QByteArray::number(sent));
                ++compared;
            }
        }
        // Every card with a control was compared: the altitude's and one per edited field.
        QCOMPARE(compared, kind.hasPosition ? 1 + controlledFields(kind) : 0);
    }

    // What the planner has no kind for (ArduPlane's take-off, a jump, a speed change, an
    // unlimited loiter) and what came above sea level goes back to the aircraft exactly as
    // it came: command, frame, parameters, x, y and z, byte for byte, at positions that
    // came as degrees x 10^7.
    void itemsGoBackAsTheyCame()
    {
        Transfer t;
        QList<MissionItemInt> mission{
            homeItem(),
            wireItem(MAV_CMD_NAV_TAKEOFF, {0, 0}, 30, {15, 0, 0, std::nanf("")}),
            wireItem(MAV_CMD_DO_JUMP, {0, 0}, 0, {1, -1, 0, 0}, MAV_FRAME_GLOBAL),
            wireItem(MAV_CMD_DO_CHANGE_SPEED, {0, 0}, 0, {0, 18.5f, -1, 0}, MAV_FRAME_MISSION),
            wireItem(MAV_CMD_NAV_LOITER_UNLIM, east(777.7), 95.5f, {0, 0, -120, 0}, MAV_FRAME_GLOBAL_RELATIVE_ALT_INT)};
        for (int i = 0; i < 12; ++i)
            mission << wireItem(MAV_CMD_NAV_WAYPOINT, kHome.atDistanceAndAzimuth(150 + 37.3 * i, 13.7 * i),
                            kHomeAltitude + 50.25f + float(i), {}, i % 2 ? MAV_FRAME_GLOBAL : MAV_FRAME_GLOBAL_INT);
        t.vehicle.setMission(mission);
        QVERIFY(t.connect());
        t.controller->downloadMission();
        QCOMPARE(t.nextToast(), toast(UiUtil::ToastKind::success, "mission.download.success"));
        QCOMPARE(t.controller->waypoints().size(), mission.size() - 1);

        t.controller->uploadMission();
        QCOMPARE(t.nextToast(), toast(UiUtil::ToastKind::success, "mission.upload.success"));
        const QList<MissionItemInt> uploaded = t.vehicle.uploadedMission();
        QCOMPARE(uploaded.size(), mission.size());
        const auto wire = [](const MissionItemInt &item) {
            QByteArray bytes;
            const auto add = [&bytes](const auto &field) {
                bytes.append(reinterpret_cast<const char *>(&field), sizeof field);
            };
            add(item.command);
            add(item.frame);
            add(item.param1);
            add(item.param2);
            add(item.param3);
            add(item.param4);
            add(item.x);
            add(item.y);
            add(item.z);
            return bytes.toHex();
        };
        for (int seq = 1; seq < mission.size(); ++seq)
            QCOMPARE(wire(uploaded[seq]), wire(mission[seq]));
    }

    // An aircraft that stores as ArduPlane does keeps less than it was sent: uploaded and
    // downloaded back, the plan shows what the aircraft really holds.
    void theDownloadShowsWhatArduPlaneKept()
    {
        Transfer t;
        t.vehicle.setStorage(FakeVehicle::Storage::ArduPlane);
        QVERIFY(t.connect());
        const QList<Waypoint> sent{
            Waypoint(0, east(100), 100, MAV_CMD_NAV_WAYPOINT, 5, 2, 0, 0, false, false),
            Waypoint(1, east(300), 110, MAV_CMD_NAV_LOITER_TIME, 30, 1, 80, 1, false, false),
            Waypoint(2, east(500), 120, MAV_CMD_NAV_LOITER_TO_ALT, 1, 60, 0, 0, false, false),
            Waypoint(3, east(50), 0, MAV_CMD_NAV_LAND, 20, 2, 0, -30, false, false)};
        t.controller->replaceWaypoints(sent);
        t.controller->uploadMission();
        QCOMPARE(t.nextToast(), toast(UiUtil::ToastKind::success, "mission.upload.success"));
        QVERIFY(t.vehicle.receivedOf<MissionItem>().isEmpty());

        t.controller->replaceWaypoints({});
        t.controller->downloadMission();
        QCOMPARE(t.nextToast(), toast(UiUtil::ToastKind::success, "mission.download.success"));
        const QList<Waypoint> kept{
            Waypoint(0, onWire(east(100)), 100, MAV_CMD_NAV_WAYPOINT, 0, 2, 0, 0, false, true),
            Waypoint(1, onWire(east(300)), 110, MAV_CMD_NAV_LOITER_TIME, 30, 0, 1, 1, false, true),
            Waypoint(2, onWire(east(500)), 120, MAV_CMD_NAV_LOITER_TO_ALT, 0, 60, 0, 0, false, true),
            Waypoint(3, onWire(east(50)), 0, MAV_CMD_NAV_LAND, 20, 0, 0, -1, false, true)};
        // Sent with autocontinue, as every item goes.
        QCOMPARE(t.controller->waypoints(), kept);
        // Its home item came from its own home, above sea level, not from the upload.
        QCOMPARE(t.record()->waypoints().first().altitude(), double(kHomeAltitude));
        QVERIFY(t.everyDialogClosed());
    }

    // The page closes while the aircraft is still being waited for: no dialog is left over
    // the window, and an upload still tells its outcome.
    void closingThePageLeavesNoDialog_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("upload") << true;
        QTest::newRow("download") << false;
    }

    void closingThePageLeavesNoDialog()
    {
        QFETCH(bool, upload);
        Transfer t(1s);
        t.vehicle.setHandler([](const StoredFrame &frame) {
            return frame.msgid() == MissionCount::msgid || frame.msgid() == MissionRequestList::msgid;
        });
        QVERIFY(t.connect());
        t.controller->replaceWaypoints(operatorPlan());
        if (upload)
            t.controller->uploadMission();
        else
            t.controller->downloadMission();
        QCOMPARE(t.dialogs.size(), 1);
        nimbrel::Registry::releaseOwner(Transfer::pageOwner);
        if (upload)
            QCOMPARE(t.nextToast(), uploadFailed(QStringLiteral("the aircraft stopped answering after 0 of 4 items")));
        QTRY_VERIFY(t.everyDialogClosed());
    }
};

NIMBREL_TEST_CLASS(TestMissionTransfer)
#include "tst_mission_transfer.moc"
