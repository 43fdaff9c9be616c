import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The success view of a calibration page: the check mark in a filled circle, scaled in by
// the controller's success driver, the message and the button that closes the page.
ColumnLayout {
    id: success

    property AnimationDriver driver
    property string message
    property int checkSize: 60
    property string buttonText
    property string buttonIcon: "check_circle"
    property bool flatButton: false

    signal closeClicked()

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 560)
    spacing: 20

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 120
        implicitHeight: 120
        radius: 60
        color: AppTheme.current.primary
        scale: success.driver ? success.driver.value : 1
        MdIcon {
            anchors.centerIn: parent
            name: "check"
            size: success.checkSize
            color: AppTheme.current.onPrimary
        }
    }
    Text {
        objectName: "calibrationSuccessMessage"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: success.message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: AppTheme.type.headline
        font.weight: Font.Bold
        color: AppTheme.current.primary
    }
    Loader {
        Layout.alignment: Qt.AlignHCenter
        sourceComponent: success.flatButton ? flat : filled
    }

    Component {
        id: filled
        FilledButton {
            objectName: "calibrationDone"
            iconName: success.buttonIcon
            text: success.buttonText
            onClicked: success.closeClicked()
        }
    }
    Component {
        id: flat
        FlatTextButton {
            objectName: "calibrationDone"
            iconName: success.buttonIcon
            text: success.buttonText
            onClicked: success.closeClicked()
        }
    }
}
