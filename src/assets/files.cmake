# Image assets, served as qrc:/assets/...; the SVGs beside the pictures are their drawings
# (icons/icon.png, the application's icon, is icon.svg rendered at 256 x 256).
list(APPEND NIMBREL_CORE_RESOURCES
    assets/icon/plane.png
    assets/icon/plane2.png
    assets/icon/plane3.png
    assets/icons/icon.png
)
