/*
 * Builds the serial-port tab's controls and hands them to the shared settings tab base.
 * serialFields makes a baud-rate selector and a protocol selector for each port, and both draw
 * their labels from fixed code tables. isSerialName chooses which cached parameters the base keeps
 * in its mirrored map. Failed writes go through the error handler's handleError rather than the
 * base's printing.
 */
#include "serial_settings_controller.h"

namespace {

using Choices = ParameterField::Choices;

// The codes of SERIALn_BAUD and the rates they stand for.
const Choices baudTable = Choices::of({
    {1, "1200"}, {2, "2400"}, {4, "4800"}, {9, "9600"}, {19, "19200"}, {38, "38400"}, {57, "57600"},
    {111, "111100"}, {115, "115200"}, {230, "230400"}, {256, "256000"}, {460, "460800"}, {500, "500000"},
    {921, "921600"}, {1500, "1500000"}, {2000, "2000000"},
});

const Choices protocolTable = Choices::of({
    {-1, "None"}, {1, "MAVLink1"}, {2, "MAVLink2"}, {3, "Frsky D"}, {4, "Frsky SPort"}, {5, "GPS"},
    {7, "Alexmos Gimbal"}, {8, "Gimbal"}, {9, "Rangefinder"}, {10, "FrSky SPort"}, {11, "Lidar360"}, {13, "Beacon"},
    {14, "Volz Servo"}, {15, "SBus Servo"}, {16, "ESC Telemetry"}, {17, "Devo Telemetry"}, {18, "Optical Flow"},
    {19, "Robotis Servo"}, {20, "NMEA Output"}, {21, "Wind Vane"}, {22, "SLCAN"}, {23, "RC Input"},
    {24, "EFI Serial"}, {25, "LTM"}, {26, "Tarvek"}, {27, "HoTT Telemetry"}, {28, "Scripting"},
    {29, "Crossfire VTX"}, {30, "Generator"}, {31, "Winch"}, {32, "MSP"}, {33, "DJI FPV"}, {34, "Airspeed"},
    {35, "ADSB"}, {36, "AHRS"}, {37, "SmartAudio"}, {38, "FETtec OneWire"}, {39, "Torqeedo"}, {40, "AIS"},
    {41, "CoDevESC"}, {42, "DisplayPort"}, {43, "MAVLink High Latency"}, {44, "IRC Tramp"}, {45, "DDS XRCE"},
    {46, "IMU Data"}, {48, "PPP"}, {49, "i-BUS Telemetry"},
});

// Two shapes per port, in port order, so a portCount of 7 gives 14: SERIAL1_BAUD,
// SERIAL1_PROTOCOL, SERIAL2_BAUD and so on. The shapes hold the addresses of the namespace-level
// tables, which last as long as the program.
QList<ParameterField::FieldShape> serialFields()
{
    QList<ParameterField::FieldShape> specs;
    for (int port = 1; port <= SerialSettingsController::portCount; ++port) {
        const QString name = SerialSettingsController::getSerialName(port);
        specs << ParameterField::FieldShape{.name = name + QStringLiteral("_BAUD"),
                                      .titleKey = QStringLiteral("fc.serial.baud_rate"),
                                      .descriptionKey = QStringLiteral("fc.serial.baud_rate.tooltip"),
                                      .choices = &baudTable}
              << ParameterField::FieldShape{.name = name + QStringLiteral("_PROTOCOL"),
                                      .titleKey = QStringLiteral("fc.serial.protocol"),
                                      .descriptionKey = QStringLiteral("fc.serial.protocol.tooltip"),
                                      .choices = &protocolTable};
    }
    return specs;
}

// Every port's baud rate and protocol, also of ports the tab does not show.
bool isSerialName(const QString &name)
{
    // Both tests must hold: SERIAL3_BAUD passes, but SERIAL3_OPTIONS does not, so a port's other
    // settings stay out of the map.
    return name.startsWith(QLatin1String("SERIAL"))
        && (name.endsWith(QLatin1String("_BAUD")) || name.endsWith(QLatin1String("_PROTOCOL")));
}

} // namespace

SerialSettingsController::SerialSettingsController(Services services, QObject *parent)
    : SettingsTabController(
          {.fields = serialFields(), .mirrors = isSerialName}, services, parent)
{
}

QString SerialSettingsController::getSerialName(int port)
{
    return QStringLiteral("SERIAL%1").arg(port);
}

// Overrides the base's printing and ignores the field, so a failure reads the same whichever port
// or setting it came from.
void SerialSettingsController::reportFailure(const ParameterField &, const QString &error) const
{
    handleError(error);
}
