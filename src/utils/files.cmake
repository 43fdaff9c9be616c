list(APPEND NIMBREL_CORE_SOURCES
    utils/date_format_util.h
    utils/location_stream.h utils/location_stream.cpp
    utils/location_util.h utils/location_util.cpp
    utils/log_util.h utils/log_util.cpp
    utils/map_cache_util.h utils/map_cache_util.cpp
    utils/maker_site.h utils/maker_site.cpp
    utils/map_util.h utils/map_util.cpp
    utils/marker_util.h utils/marker_util.cpp
    utils/mavlink_command_util.h utils/mavlink_command_util.cpp
    utils/storage_util.h utils/storage_util.cpp
    utils/tile_service_settings.h utils/tile_service_settings.cpp
    utils/ui_util.h utils/ui_util.cpp
    utils/update_check.h utils/update_check.cpp
)
list(APPEND NIMBREL_VIEWS
    utils/AircraftMarker.qml
    utils/ConfirmDialogHost.qml
    utils/CurrentPositionMarker.qml
    utils/ProgressDialogHost.qml
    utils/TitledSnackBarHost.qml
    utils/ToastOverlay.qml
)
