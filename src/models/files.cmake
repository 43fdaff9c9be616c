list(APPEND NIMBREL_CORE_SOURCES
    models/active_flight_meta.h
    models/app_enums.h
    models/flight_data_point.h models/flight_data_point.cpp
    models/flight_record.h
    models/flight_record_summary.h
    models/flight_mode.h models/flight_mode.cpp
    models/parameter.h
    models/telemetry_data.h models/telemetry_data.cpp
    models/version_info.h models/version_info.cpp
    models/waypoint/waypoint.h models/waypoint/waypoint.cpp
)
