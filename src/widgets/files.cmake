list(APPEND NIMBREL_CORE_SOURCES
    widgets/openipc_floating_controller.h widgets/openipc_floating_controller.cpp
    widgets/dialogs/main_menu_dialog.h widgets/dialogs/main_menu_dialog.cpp
    widgets/dialogs/openipc_settings_controller.h widgets/dialogs/openipc_settings_controller.cpp
    widgets/map/map_state.h widgets/map/map_state.cpp
    widgets/map/map_view_controller.h widgets/map/map_view_controller.cpp
)
list(APPEND NIMBREL_VIEWS
    widgets/FloatingTextField.qml
    widgets/FullScreenVideoWrapper.qml
    widgets/OpenipcFloatingWindow.qml
    widgets/controls/AppBar.qml
    widgets/controls/AppCard.qml
    widgets/controls/AppComboBox.qml
    widgets/controls/AppDialog.qml
    widgets/controls/AppPage.qml
    widgets/controls/AppTextField.qml
    widgets/controls/BottomSheet.qml
    widgets/controls/FilledButton.qml
    widgets/controls/FlatTextButton.qml
    widgets/controls/IconButton.qml
    widgets/controls/MdIcon.qml
    widgets/controls/OutlinedButton.qml
    widgets/dialogs/MainMenuView.qml
    widgets/dialogs/OpenIPCSettingsDialog.qml
    widgets/dialogs/UpdateDialog.qml
    widgets/map/MapArea.qml
    widgets/map/MapControlButton.qml
)
