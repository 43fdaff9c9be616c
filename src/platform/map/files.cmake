list(APPEND NIMBREL_CORE_SOURCES
    platform/map/clock_animation.h platform/map/clock_animation.cpp
    platform/map/geo_bounds.h
    platform/map/geodesy.h platform/map/geodesy.cpp
    platform/map/lru_cache.h
    platform/map/map_camera.h platform/map/map_camera.cpp
    platform/map/map_camera_controller.h platform/map/map_camera_controller.cpp
    platform/map/map_circle.h platform/map/map_circle.cpp
    platform/map/map_event.h
    platform/map/map_layer.h platform/map/map_layer.cpp
    platform/map/map_marker.h platform/map/map_marker.cpp
    platform/map/map_polyline.h platform/map/map_polyline.cpp
    platform/map/map_raster_layer.h platform/map/map_raster_layer.cpp
    platform/map/map_tile_layer.h platform/map/map_tile_layer.cpp
    platform/map/polyline_geometry.h platform/map/polyline_geometry.cpp
    platform/map/slippy_map.h platform/map/slippy_map.cpp
    platform/map/tile_node.h platform/map/tile_node.cpp
    platform/map/tile_cache_store.h platform/map/tile_cache_store.cpp
    platform/map/tile_layer_options.h platform/map/tile_layer_options.cpp
    platform/map/tile_provider.h platform/map/tile_provider.cpp
    platform/map/tile_reply.h platform/map/tile_reply.cpp
    platform/map/track_model.h platform/map/track_model.cpp
    platform/map/web_mercator.h platform/map/web_mercator.cpp
)
