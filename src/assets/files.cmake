# Image assets, served as qrc:/assets/...; the SVGs beside the pictures are their drawings
# (icons/icon.png, the application's icon, is icon.svg rendered at 256 x 256; the
# calibration positions are rendered at 180 x 180).
list(APPEND NIMBREL_CORE_RESOURCES
    assets/icon/plane.png
    assets/icon/plane2.png
    assets/icon/plane3.png
    assets/icons/icon.png
    assets/images/calibration/accel_back.png
    assets/images/calibration/accel_left.png
    assets/images/calibration/accel_level.png
    assets/images/calibration/accel_nose_down.png
    assets/images/calibration/accel_nose_up.png
    assets/images/calibration/accel_right.png
)
