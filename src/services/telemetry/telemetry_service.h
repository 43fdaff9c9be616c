#pragma once

#include "accelerometer_calibration.h"
#include "calibration_result.h"
#include "command_exchange.h"
#include "command_result.h"
#include "compass_calibration.h"
#include "exchange_timings.h"
#include "link_receiver.h"
#include "level_calibration.h"
#include "mavlink_enums.h"
#include "mission_transfer_result.h"
#include "observable.h"
#include "parameter_exchange.h"
#include "protocol_adapter.h"
#include "result.h"
#include "vehicle_link.h"
#include "waypoint.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>

class FlightStatistics;
class MavlinkAdapter;
class MissionExchange;
class TelemetryData;

// The service between the link and the rest of the station: it owns the live telemetry
// record and the selected protocol adapter, hands every received chunk to it, recognises
// after each connect whether the aircraft speaks MAVLink or CRSF, and offers the vehicle
// operations the pages call. Registered for the whole process; GUI thread only.
class TelemetryService : public QObject, public LinkReceiver
{
    Q_OBJECT
    Q_MOC_INCLUDE("telemetry_data.h")
    QML_ELEMENT
    QML_UNCREATABLE("registered by the home page's binding")
    Q_PROPERTY(TelemetryData *telemetryData READ telemetryData CONSTANT)

public:
    // Whether the record holds the aircraft's live state: none before the first link has
    // brought data, live while the link does, lost from the drop of such a link until a
    // new one brings data. Only a live record is a reading.
    enum class LinkStatus { none, live, lost };
    Q_ENUM(LinkStatus)
    // The link as every page shows it: no transport, a transport on which the aircraft is
    // silent (not yet heard, or no data for the silence time), or one that hears it.
    enum class LinkState { disconnected, silent, hearing };
    Q_ENUM(LinkState)

private:
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, LinkStatus, linkStatus, setLinkStatus, LinkStatus::none)
    NIMBREL_OBSERVABLE_RO_P(OnChange, LinkState, linkState, setLinkState, LinkState::disconnected)

    // An adapter is selected and the record sees more than 3 satellites; refreshed after
    // every chunk the selected adapter handles.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, isPositionValid, setIsPositionValid, false)
    // The ground device's own compass, degrees; this platform has none, so it stays 0.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, compassHeading, setCompassHeading, 0.0)
    // The protocol last selected: "mavlink" or "crsf"; empty before the first.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QString, currentProtocol, setCurrentProtocol)
    // Every byte the link has delivered so far.
    NIMBREL_OBSERVABLE_P(OnChange, qint64, receivedByteCount, setReceivedByteCount, 0)

public:
    using Done = ProtocolAdapter::Done;
    using CommandDone = CommandExchange::Done;

    // Every wait of the service and of the adapters it makes; production values by default.
    struct Timings
    {
        std::chrono::milliseconds detection{15000}; // protocol detection, then MAVLink
        ExchangeTimings mavlink{};
        std::chrono::milliseconds gcsHeartbeat{1000}; // the station's HEARTBEAT over MAVLink
        std::chrono::milliseconds silence{5000}; // no data for this long: the link is lost
    };

    explicit TelemetryService(QObject *parent = nullptr);
    ~TelemetryService() override;

    // For the next detection and the adapters made from now on.
    void setTimings(const Timings &timings);
    const Timings &timings() const { return m_timings; }

    TelemetryData *telemetryData() const { return m_telemetryData; }
    FlightStatistics *flightStatistics() const { return m_statistics; }
    // The link every exchange sends through; the connection service sets its transport.
    VehicleLink &link() { return m_link; }
    void setTransport(ConnectionInterface *transport) override { m_link.setTransport(transport); }
    // The selected adapter; a MAVLink adapter is made and selected when there is none.
    ProtocolAdapter *protocolAdapter();
    // The selected adapter, or null; selects nothing.
    ProtocolAdapter *selectedAdapter() const { return m_protocolAdapter.get(); }
    bool isDetecting() const { return m_detection != nullptr; }

    // The data callback of every transport: one received chunk, in arrival order.
    nimbrel::Result<void> handleRawData(const QByteArray &chunk) override;
    // At every change of the link to connected: a detection of its own, so that every
    // connection that is recognised as MAVLink requests the parameter list once. A
    // detection still running from an earlier connection ends first.
    void startProtocolDetection() override;
    // The link dropped: a running detection ends without choosing.
    void endProtocolDetection() override;
    // Selects a new adapter on the record for "mavlink" or "crsf" (in any case) and stores
    // the name under "telemetryProtocol".
    nimbrel::Result<void> setAdapter(const QString &protocol);
    // The transport is gone: what the record holds stays as the aircraft's last known
    // state (lost), the position is no longer valid and the station's HEARTBEAT stops.
    void endLink();
    // A new link begins: the record is cleared and holds no aircraft (none), so that
    // nothing of an earlier aircraft is shown as this one's.
    Q_INVOKABLE void clearData() override;
    // Whole seconds since the record stopped being live; 0 while it is not lost.
    int secondsSinceLinkLost() const;

    // Vehicle operations that need the MAVLink adapter: with none selected they do
    // nothing and succeed; with the CRSF adapter they fail ("wrong_adapter") and send
    // nothing.
    // The whole parameter list, into the record; `done` runs once the request is out.
    void requestParametersInit(Done done = {});
    void requestParameters(Done done = {});
    // The one write of a parameter for every page: it ends in the aircraft's answer
    // (ParameterExchange::writeParameter), in noLink without a protocol and in notSupported
    // over CRSF. The record holds what the aircraft answered.
    using WriteDone = ParameterExchange::WriteDone;
    void writeParameter(const QString &name, double value, WriteDone done);
    // Every write at once; `done` runs when the last has ended, with those that did not
    // end confirmed (none: all confirmed).
    using BatchDone = std::function<void(const QList<ParameterWriteResult> &unconfirmed)>;
    void writeParameters(const QList<std::pair<QString, double>> &values, BatchDone done);
    // PARAM_REQUEST_READ, ended by the aircraft's answer (the value) or none after a retry;
    // none at once without a MAVLink protocol.
    using ReadDone = ParameterExchange::ReadDone;
    void readParameter(const QString &name, ReadDone done);
    // Commands end in the aircraft's answer (CommandExchange): no transport or no adapter
    // ends them as noLink, the CRSF adapter as notSupportedByProtocol, nothing sent.
    // ATTITUDE every 100 ms.
    void setAttitudeInterval(CommandDone done = {});
    // HOME_POSITION, once; the aircraft also sends it whenever its home is set.
    void requestHomePosition(CommandDone done = {});
    // Calibration runs end in the aircraft's answer; without a link or over CRSF at once,
    // as noLink, nothing sent.
    // The six-position run: `asked` at each position the aircraft asks for.
    void startAccelerometerCalibration(AccelerometerCalibration::PositionAsked asked, CalibrationDone done);
    // The aircraft stands in the position last asked for; the operator stops the run.
    void confirmAccelerometerPosition();
    void cancelAccelerometerCalibration();
    void startCompassCalibration(CompassCalibration::Progressed progressed, CalibrationDone done,
                                 const CompassCalibration::Timings &timings = {});
    // The run ends in the aircraft's answer to these.
    void acceptCompassCalibration();
    void cancelCompassCalibration();
    // The page of the run closed: the run is forgotten, nothing sent.
    void releaseCompassCalibration();
    void startAirspeedCalibration(CalibrationDone done);
    // The operator stops waiting for the airspeed result.
    void finishAirspeedCalibration();
    void startBoardLevelCalibration(CalibrationDone done, const LevelCalibration::Timings &timings = {});

    // Not forced: the aircraft's own checks decide, and say why they refuse.
    void setArmed(bool armed, CommandDone done = {});
    // A mode name the ArduPlane table lacks sends nothing and fails.
    void setFlightMode(const QString &modeName, CommandDone done = {});
    // Sends the aircraft to `target` at its present height above home.
    void goLocation(const QGeoCoordinate &target, CommandDone done = {});
    // A command can go out: a transport and an adapter are there (of any protocol).
    bool hasVehicleLink() const { return m_link.hasTransport() && m_protocolAdapter; }
    // Uploads `items`; `done` tells how the aircraft answered, and only an accepted upload
    // becomes the record's mission. Refused at once while another upload runs (which goes
    // on untouched), with no items, or with no link that carries missions.
    void uploadMission(const QList<Waypoint> &items, ProtocolAdapter::UploadDone done);
    // Asks the aircraft for its mission; the adapter downloads it item by item and the
    // record's waypoints become it once every item has come. False, and nothing sent,
    // without a MAVLink link.
    Q_INVOKABLE bool requestWaypoints();
    // The mission downloads asked for or begun so far (each request and each count the
    // aircraft announces is one): what follows a request has a number above the count at
    // the time of the request.
    int missionDownloads() const { return m_missionDownloads; }

signals:
    // Of the download numbered `download`: it began or an item came (`received` of
    // `count`); it is whole (the mission as the record holds it, empty when the aircraft
    // holds none); it ended without a mission the plan can take.
    void missionDownloadProgressed(int download, int received, int count);
    void missionDownloaded(int download, const QList<Waypoint> &mission);
    void missionDownloadFailed(int download, const MissionDownloadFailure &failure);
    // The running upload sent `sent` distinct items of `count`.
    void missionUploadProgressed(int sent, int count);

private:
    // One protocol detection: both decoders on throw-away records, counting chunks.
    struct Detection;

    MavlinkAdapter *_mavlinkAdapter(const Done &done) const;
    // The adapter that carries commands; null when it ended `done` (noLink, not supported).
    MavlinkAdapter *_commandAdapter(uint16_t command, const CommandDone &done) const;
    // The adapter that carries calibrations; null when it ended `done` as noLink.
    MavlinkAdapter *_calibrationAdapter(const CalibrationDone &done) const;
    void _command(nimbrel::mavlink::MavCmd command, std::array<float, 7> params, CommandDone done);
    void _sendHeartbeat();
    void _select(std::unique_ptr<ProtocolAdapter> adapter);
    void _followMissionDownloads(MissionExchange &exchange);
    void _handleDetectionData(const QByteArray &chunk);
    void _stopDetection(const QString &protocol);
    bool _checkPositionValidity() const;
    void _loseLink();
    void _stopLink();

    Timings m_timings;
    VehicleLink m_link; // before the adapter that holds it
    TelemetryData *const m_telemetryData;
    FlightStatistics *const m_statistics;
    // The station's HEARTBEAT, while a MAVLink adapter is selected and the link is up.
    QTimer m_gcsHeartbeat;
    QTimer m_silence; // UDP and serial links never close: a silent aircraft is a lost link
    QElapsedTimer m_lostFor;
    std::unique_ptr<ProtocolAdapter> m_protocolAdapter;
    QTimer m_detectionTimer;
    std::unique_ptr<Detection> m_detection;
    int m_missionDownloads = 0;
};
