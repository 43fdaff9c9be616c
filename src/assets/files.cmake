# Image assets, served as qrc:/assets/...; the SVGs beside the icons are their drawings.
list(APPEND NIMBREL_CORE_RESOURCES
    assets/icon/plane.png
    assets/icon/plane2.png
    assets/icon/plane3.png
)
