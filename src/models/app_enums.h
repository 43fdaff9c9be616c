#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The enumerations shared across the system; each value's index is its stored form.
namespace AppEnums {
Q_NAMESPACE
QML_ELEMENT

enum class Language { chinese, english };
Q_ENUM_NS(Language)

enum class MapSource { tianditu, google, opentopomap };
Q_ENUM_NS(MapSource)

enum class AircraftIconStyle { style1, style2, style3 };
Q_ENUM_NS(AircraftIconStyle)

enum class ConnectionType { bluetooth, tcp, udp, serial, none };
Q_ENUM_NS(ConnectionType)

enum class CalibrationType { accelerometer, boardLevel };
Q_ENUM_NS(CalibrationType)

} // namespace AppEnums

using AppEnums::AircraftIconStyle;
using AppEnums::CalibrationType;
using AppEnums::ConnectionType;
using AppEnums::Language;
using AppEnums::MapSource;
