list(APPEND NIMBREL_CORE_SOURCES
    services/connection_foreground_service.h services/connection_foreground_service.cpp
    services/connection_info.h services/connection_info.cpp
    services/connection_task_handler.h services/connection_task_handler.cpp
    services/database_service.h services/database_service.cpp
    services/flight_record_service.h services/flight_record_service.cpp
    services/connection/bluetooth_connection.h services/connection/bluetooth_connection.cpp
    services/connection/connection_interface.h services/connection/connection_interface.cpp
    services/connection/connection_service.h services/connection/connection_service.cpp
    services/connection/link_receiver.h
    services/connection/libserialport_backend.h services/connection/libserialport_backend.cpp
    services/connection/port_lock.h services/connection/port_lock.cpp
    services/connection/receive_pacer.h services/connection/receive_pacer.cpp
    services/connection/serial_backend.h services/connection/serial_backend.cpp
    services/connection/serial_connection.h services/connection/serial_connection.cpp
    services/connection/serial_device.h
    services/connection/socket_connection.h services/connection/socket_connection.cpp
    services/connection/tcp_connection.h services/connection/tcp_connection.cpp
    services/connection/udp_connection.h services/connection/udp_connection.cpp
    services/mission/mission_plan_service.h services/mission/mission_plan_service.cpp
    services/telemetry/telemetry_service.h services/telemetry/telemetry_service.cpp
    services/telemetry/flight_statistics.h services/telemetry/flight_statistics.cpp
    services/telemetry/command_exchange.h services/telemetry/command_exchange.cpp
    services/telemetry/command_result.h
    services/telemetry/calibration/calibration_result.h
    services/telemetry/calibration/level_calibration.h services/telemetry/calibration/level_calibration.cpp
    services/telemetry/calibration/airspeed_calibration.h services/telemetry/calibration/airspeed_calibration.cpp
    services/telemetry/calibration/accelerometer_calibration.h services/telemetry/calibration/accelerometer_calibration.cpp
    services/telemetry/calibration/compass_calibration.h services/telemetry/calibration/compass_calibration.cpp
    services/telemetry/vehicle_link.h services/telemetry/vehicle_link.cpp
    services/telemetry/parameter_write_result.h services/telemetry/parameter_write_result.cpp
    services/telemetry/protocol/crsf_adapter.h services/telemetry/protocol/crsf_adapter.cpp
    services/telemetry/protocol/crsf_frame_scanner.h services/telemetry/protocol/crsf_frame_scanner.cpp
    services/telemetry/protocol/exchange_timings.h
    services/telemetry/protocol/mavlink_adapter.h services/telemetry/protocol/mavlink_adapter.cpp
    services/telemetry/protocol/mission_exchange.h services/telemetry/protocol/mission_exchange.cpp
    services/telemetry/protocol/mission_transfer_result.h
    services/telemetry/protocol/parameter_exchange.h services/telemetry/protocol/parameter_exchange.cpp
    services/telemetry/protocol/protocol_adapter.h services/telemetry/protocol/protocol_adapter.cpp
)
