import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The exit entry at the foot of the navigation bar: closes the screen.
ItemDelegate {
    id: exit

    objectName: "fcSettingsExit"
    implicitHeight: 56
    leftPadding: 16

    contentItem: RowLayout {
        spacing: 12

        MdIcon {
            name: "logout"
            size: 22
            color: AppTheme.current.error
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("fc.settings.exit")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.body
            color: AppTheme.current.error
        }
    }
}
