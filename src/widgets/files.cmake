list(APPEND NIMBREL_CORE_SOURCES
    widgets/attitude_ball.h widgets/attitude_ball.cpp
    widgets/attitude_ball_layer.h widgets/attitude_ball_layer.cpp
    widgets/attitude_ball_painter.h widgets/attitude_ball_painter.cpp
    widgets/command_feedback.h widgets/command_feedback.cpp
    widgets/event_loop_timer.h widgets/event_loop_timer.cpp
    widgets/openipc_floating_controller.h widgets/openipc_floating_controller.cpp
    widgets/pointer_leave_watch.h widgets/pointer_leave_watch.cpp
    widgets/status_bar_controller.h widgets/status_bar_controller.cpp
    widgets/status_item_data.h
    widgets/status_item_style.h widgets/status_item_style.cpp
    widgets/variant_list_model.h widgets/variant_list_model.cpp
    widgets/dialogs/flight_dialogs.h widgets/dialogs/flight_dialogs.cpp
    widgets/dialogs/main_menu_dialog.h widgets/dialogs/main_menu_dialog.cpp
    widgets/dialogs/more_data_controller.h widgets/dialogs/more_data_controller.cpp
    widgets/dialogs/openipc_settings_controller.h widgets/dialogs/openipc_settings_controller.cpp
    widgets/dialogs/record_dialog_controller.h widgets/dialogs/record_dialog_controller.cpp
    widgets/dialogs/status_messages_controller.h widgets/dialogs/status_messages_controller.cpp
    widgets/map/map_state.h widgets/map/map_state.cpp
    widgets/map/map_view_controller.h widgets/map/map_view_controller.cpp
    widgets/map/map_viewport_rows.h widgets/map/map_viewport_rows.cpp
)
list(APPEND NIMBREL_VIEWS
    widgets/AttitudeBallView.qml
    widgets/FloatingTextField.qml
    widgets/FullScreenVideoWrapper.qml
    widgets/NoticeBar.qml
    widgets/OpenipcFloatingWindow.qml
    widgets/StatusBar.qml
    widgets/StatusItem.qml
    widgets/StatusTile.qml
    widgets/controls/AppBar.qml
    widgets/controls/AppCard.qml
    widgets/controls/AppComboBox.qml
    widgets/controls/AppDialog.qml
    widgets/controls/AppPage.qml
    widgets/controls/AppSwitch.qml
    widgets/controls/AppTextField.qml
    widgets/controls/BottomSheet.qml
    widgets/controls/ButtonLabel.qml
    widgets/controls/FilledButton.qml
    widgets/controls/FlatTextButton.qml
    widgets/controls/IconButton.qml
    widgets/controls/MdIcon.qml
    widgets/controls/OutlinedButton.qml
    widgets/controls/PullToRefresh.qml
    widgets/dialogs/ChoiceDialog.qml
    widgets/dialogs/ChoiceTile.qml
    widgets/dialogs/FlightDialogHost.qml
    widgets/dialogs/MainMenuView.qml
    widgets/dialogs/ModeTile.qml
    widgets/dialogs/MoreDataDialog.qml
    widgets/dialogs/NumberTile.qml
    widgets/dialogs/OpenIPCSettingsDialog.qml
    widgets/dialogs/OptionTile.qml
    widgets/dialogs/OptionsDialog.qml
    widgets/dialogs/StatusMessagesDialog.qml
    widgets/dialogs/UpdateDialog.qml
    widgets/map/MapArea.qml
    widgets/map/MapControlButton.qml
)
