list(APPEND NIMBREL_CORE_SOURCES
    models/active_flight_meta.h
    models/app_enums.h
    models/flight_data_point.h models/flight_data_point.cpp
    models/flight_record.h
    models/flight_record_summary.h
    models/flight_mode.h models/flight_mode.cpp
    models/parameter.h
    models/telemetry_data.h models/telemetry_data.cpp
    models/telemetry_range.h models/telemetry_range.cpp
    models/version_info.h models/version_info.cpp
    models/waypoint/waypoint.h models/waypoint/waypoint.cpp
    models/waypoint/base_waypoint.h models/waypoint/base_waypoint.cpp
    models/waypoint/waypoint_kind.h
    models/waypoint/mission_command.h models/waypoint/mission_command.cpp
    models/waypoint/waypoint_factory.h models/waypoint/waypoint_factory.cpp
    models/waypoint/waypoint_adapter.h models/waypoint/waypoint_adapter.cpp
    models/waypoint/waypoint_kinds.h models/waypoint/waypoint_kinds.cpp
    models/waypoint/named_waypoint_kinds.h
    models/waypoint/waypoint_types/normal_waypoint.h
    models/waypoint/waypoint_types/loiter_time_waypoint.h
    models/waypoint/waypoint_types/rtl_waypoint.h
    models/waypoint/waypoint_types/land_waypoint.h
    models/waypoint/waypoint_types/loiter_alt_waypoint.h
    models/waypoint/waypoint_types/vtol_takeoff_waypoint.h
    models/waypoint/waypoint_types/vtol_land_waypoint.h
)
