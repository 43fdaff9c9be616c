list(APPEND NIMBREL_CORE_SOURCES
    widgets/openipc_floating_controller.h widgets/openipc_floating_controller.cpp
    widgets/dialogs/openipc_settings_controller.h widgets/dialogs/openipc_settings_controller.cpp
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
    widgets/dialogs/OpenIPCSettingsDialog.qml
    widgets/dialogs/UpdateDialog.qml
)
