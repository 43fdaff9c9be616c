import QtQuick
import Nimbrel

// A floating text field in a bottom sheet, as the mission planner opens it.
BottomSheet {
    showSurface: false
    Component.onCompleted: open()

    FloatingTextField {
        title: qsTr("input.title")
        initialValue: "120.0"
        units: "m"
        keyboardType: Qt.ImhDigitsOnly
    }
}
