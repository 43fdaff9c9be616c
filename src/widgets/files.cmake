list(APPEND NIMBREL_VIEWS
    widgets/controls/AppBar.qml
    widgets/controls/AppCard.qml
    widgets/controls/AppComboBox.qml
    widgets/controls/AppDialog.qml
    widgets/controls/AppPage.qml
    widgets/controls/AppTextField.qml
    widgets/controls/FilledButton.qml
    widgets/controls/FlatTextButton.qml
    widgets/controls/IconButton.qml
    widgets/controls/MdIcon.qml
    widgets/controls/OutlinedButton.qml
)
