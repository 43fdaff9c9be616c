#pragma once

#include "crsf_frame_scanner.h"
#include "protocol_adapter.h"

#include <optional>

// The adapter of CRSF links (the Crossfire RC protocol's telemetry). It only reads: six
// frame types (GPS, variometer, battery, link statistics, attitude, flight mode) go into
// the record as they are decoded, inside handleRawData; every control operation is
// answered as unsupported.
class CrsfAdapter : public ProtocolAdapter
{
    Q_OBJECT

public:
    explicit CrsfAdapter(TelemetryData *telemetryData, QObject *parent = nullptr);

    nimbrel::Result<void> init() override;
    void handleRawData(QByteArrayView chunk) override;

    void requestParameter(const QString &name, Done done) override;
    void goLocation(const QGeoCoordinate &target, Done done) override;

    // A battery frame has been decoded (protocol detection counts from then on).
    bool hasBatteryFrame() const { return m_batteryVoltage.has_value(); }

    // RSSI in dBm to percent: 99 from -30 dBm up, 0 below -120 dBm.
    static int rssiPercent(int dbm);
    // True for the mode texts a flight controller sends only while armed.
    static bool isArmedText(QLatin1StringView text);

private:
    void _processFrame(std::span<const uint8_t> frame);
    void _handleGps(std::span<const uint8_t> frame);
    void _handleVario(std::span<const uint8_t> frame);
    void _handleBattery(std::span<const uint8_t> frame);
    void _handleLinkStatistics(std::span<const uint8_t> frame);
    void _handleAttitude(std::span<const uint8_t> frame);
    void _handleFlightMode(std::span<const uint8_t> frame);

    nimbrel::crsf::FrameScanner m_scanner;
    std::optional<double> m_batteryVoltage; // V, of the last battery frame
    // The GPS altitude that counts as the ground: that of the first frame with more than
    // 3 satellites. The relative altitude is 0 until then.
    std::optional<double> m_groundAltitude; // m above sea level
};
