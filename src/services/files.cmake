list(APPEND NIMBREL_CORE_SOURCES
    services/telemetry/telemetry_service.h services/telemetry/telemetry_service.cpp
    services/telemetry/protocol/crsf_adapter.h services/telemetry/protocol/crsf_adapter.cpp
    services/telemetry/protocol/crsf_frame_scanner.h services/telemetry/protocol/crsf_frame_scanner.cpp
    services/telemetry/protocol/mavlink_adapter.h services/telemetry/protocol/mavlink_adapter.cpp
    services/telemetry/protocol/mavlink_adapter_exchanges.cpp
    services/telemetry/protocol/protocol_adapter.h services/telemetry/protocol/protocol_adapter.cpp
)
