list(APPEND NIMBREL_CORE_SOURCES
    pages/mission/bindings/mission_planning_binding.h pages/mission/bindings/mission_planning_binding.cpp
    pages/mission/controllers/mission_download.h pages/mission/controllers/mission_download.cpp
    pages/mission/controllers/mission_transfer_text.h pages/mission/controllers/mission_transfer_text.cpp
    pages/mission/controllers/transfer_progress.h pages/mission/controllers/transfer_progress.cpp
    pages/mission/controllers/mission_plan_model.h pages/mission/controllers/mission_plan_model.cpp
    pages/mission/controllers/mission_planning_controller.h pages/mission/controllers/mission_planning_controller.cpp
    pages/mission/controllers/mission_map_geometry.h pages/mission/controllers/mission_map_geometry.cpp
    pages/mission/controllers/mission_plan_summary.h pages/mission/controllers/mission_plan_summary.cpp
    pages/mission/controllers/waypoint_command_filter.h pages/mission/controllers/waypoint_command_filter.cpp
    pages/mission/controllers/waypoint_pin.h pages/mission/controllers/waypoint_pin.cpp
    pages/mission/controllers/waypoint_marker.h pages/mission/controllers/waypoint_marker.cpp
    pages/mission/controllers/base_waypoint_list_item.h
    pages/mission/controllers/base_waypoint_list_item.cpp
    pages/mission/controllers/waypoint_list_items.h
    pages/mission/controllers/waypoint_list_item_factory.h
    pages/mission/controllers/waypoint_list_item_factory.cpp
    pages/mission/controllers/waypoint_list_model.h pages/mission/controllers/waypoint_list_model.cpp
    pages/mission/bindings/waypoint_edit_binding.h pages/mission/bindings/waypoint_edit_binding.cpp
    pages/mission/controllers/base_waypoint_edit_controller.h
    pages/mission/controllers/base_waypoint_edit_controller.cpp
    pages/mission/controllers/waypoint_editor.h pages/mission/controllers/waypoint_editor.cpp
    pages/mission/controllers/waypoint_setting_card.h
    pages/mission/controllers/waypoint_setting_card.cpp
    pages/mission/controllers/slider_setting.h
    pages/mission/controllers/slider_setting.cpp
    pages/mission/controllers/option_setting.h
    pages/mission/controllers/option_setting.cpp
    pages/mission/controllers/base_waypoint_settings.h
    pages/mission/controllers/base_waypoint_settings.cpp
)
list(APPEND NIMBREL_VIEWS
    pages/mission/views/FocusModeBar.qml
    pages/mission/views/LandingApproach.qml
    pages/mission/views/MissionMap.qml
    pages/mission/views/MissionMapButton.qml
    pages/mission/views/MissionPlanningView.qml
    pages/mission/views/MissionSidePanel.qml
    pages/mission/views/WaypointEditView.qml
    pages/mission/views/WaypointTypeDialog.qml
    pages/mission/views/waypoint_settings/OptionSelector.qml
    pages/mission/views/waypoint_settings/WaypointCard.qml
    pages/mission/views/waypoint_settings/SliderWithControls.qml
    pages/mission/views/waypoint_settings/TypedInputSheet.qml
    pages/mission/views/waypoint_settings/WaypointSettingsPanel.qml
    pages/mission/views/waypoint_list/InfoItemWithIcon.qml
    pages/mission/views/waypoint_list/WaypointListItem.qml
)
