import QtQuick
import Nimbrel
import Nimbrel.Core

// The place of a tab not built yet: its title.
Item {
    id: placeholder

    property string titleKey

    objectName: "fcSettingsPlaceholder"

    Column {
        anchors.centerIn: parent
        spacing: 12

        MdIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "construction"
            size: 48
            color: AppTheme.alpha(AppTheme.current.text, 30)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr(placeholder.titleKey)
            textFormat: Text.PlainText
            font.pixelSize: 18
            color: AppTheme.current.textSecondary
        }
    }
}
