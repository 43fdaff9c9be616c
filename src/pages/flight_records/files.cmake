list(APPEND NIMBREL_CORE_SOURCES
    pages/flight_records/bindings/flight_playback_binding.h pages/flight_records/bindings/flight_playback_binding.cpp
    pages/flight_records/controllers/flight_playback_controller.h pages/flight_records/controllers/flight_playback_controller.cpp
    pages/flight_records/controllers/flight_record_format.h pages/flight_records/controllers/flight_record_format.cpp
    pages/flight_records/controllers/flight_record_list_model.h pages/flight_records/controllers/flight_record_list_model.cpp
    pages/flight_records/bindings/flight_records_binding.h pages/flight_records/bindings/flight_records_binding.cpp
    pages/flight_records/controllers/flight_records_controller.h pages/flight_records/controllers/flight_records_controller.cpp
    pages/flight_records/controllers/playback_timeline.h pages/flight_records/controllers/playback_timeline.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/flight_records/views/FlightPlaybackView.qml
    pages/flight_records/views/FlightRecordsView.qml
)
