list(APPEND NIMBREL_CORE_SOURCES
    pages/calibration/bindings/accelerometer_calibration_binding.h pages/calibration/bindings/accelerometer_calibration_binding.cpp
    pages/calibration/bindings/airspeed_calibration_binding.h pages/calibration/bindings/airspeed_calibration_binding.cpp
    pages/calibration/bindings/calibration_services.h
    pages/calibration/bindings/compass_calibration_binding.h pages/calibration/bindings/compass_calibration_binding.cpp
    pages/calibration/bindings/level_calibration_binding.h pages/calibration/bindings/level_calibration_binding.cpp
    pages/calibration/bindings/rc_calibration_binding.h pages/calibration/bindings/rc_calibration_binding.cpp
    pages/calibration/controllers/accelerometer_calibration_controller.h pages/calibration/controllers/accelerometer_calibration_controller.cpp
    pages/calibration/controllers/airspeed_calibration_controller.h pages/calibration/controllers/airspeed_calibration_controller.cpp
    pages/calibration/controllers/calibration_controller.h pages/calibration/controllers/calibration_controller.cpp
    pages/calibration/controllers/calibration_timings.h pages/calibration/controllers/calibration_timings.cpp
    pages/calibration/controllers/compass_calibration_controller.h pages/calibration/controllers/compass_calibration_controller.cpp
    pages/calibration/controllers/level_calibration_controller.h pages/calibration/controllers/level_calibration_controller.cpp
    pages/calibration/controllers/rc_calibration_controller.h pages/calibration/controllers/rc_calibration_controller.cpp
    pages/calibration/controllers/status_log_model.h pages/calibration/controllers/status_log_model.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/calibration/views/AccelerometerCalibrationView.qml
    pages/calibration/views/AirspeedCalibrationView.qml
    pages/calibration/views/CalibrationGuideCard.qml
    pages/calibration/views/CalibrationNote.qml
    pages/calibration/views/CalibrationSuccessView.qml
    pages/calibration/views/CompassCalibrationView.qml
    pages/calibration/views/CompassPicture.qml
    pages/calibration/views/FCCalibrationPage.qml
    pages/calibration/views/LevelCalibrationView.qml
    pages/calibration/views/RCCalibrationView.qml
    pages/calibration/views/RcCalibrationResultDialog.qml
    pages/calibration/views/RcChannelTile.qml
    pages/calibration/views/SpeedRow.qml
    pages/calibration/views/StepPicture.qml
)
