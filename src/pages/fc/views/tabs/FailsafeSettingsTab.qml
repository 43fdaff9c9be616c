import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The failsafe tab: one card with the ground-station, long and short failsafe sections,
// each written as it is chosen or submitted.
SettingsTabFlickable {
    id: tab

    required property FailsafeSettingsController controller

    component Section: ColumnLayout {
        id: section

        property string icon
        property string title
        default property alias controls: row.data

        Layout.fillWidth: true
        spacing: 10

        RowLayout {
            spacing: 8

            MdIcon {
                name: section.icon
                size: 20
                color: AppTheme.current.fcAccent
            }
            Text {
                text: section.title
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.body
                font.weight: Font.Medium
                color: AppTheme.current.text
            }
        }
        RowLayout {
            id: row
            Layout.fillWidth: true
            spacing: 12
        }
    }

    objectName: "failsafeSettingsTab"

    FcTabCard {
        Layout.fillWidth: true
        icon: "warning"
        title: qsTr("fc.failsafe.title")

        Section {
            icon: "settings_remote"
            title: qsTr("fc.failsafe.gcs.title")

            SettingControl {
                Layout.fillWidth: true
                field: tab.controller.gcsAction
                controller: tab.controller
            }
            SettingControl {
                // As wide as its longest value, or as saying why there is none.
                Layout.preferredWidth: implicitWidth
                field: tab.controller.gcsTimeout
                controller: tab.controller
            }
        }
        Section {
            icon: "signal_cellular_off"
            title: qsTr("fc.failsafe.long.title")

            SettingControl {
                Layout.fillWidth: true
                field: tab.controller.longAction
                controller: tab.controller
            }
            SettingControl {
                // As wide as its longest value, or as saying why there is none.
                Layout.preferredWidth: implicitWidth
                field: tab.controller.longTimeout
                controller: tab.controller
            }
        }
        Section {
            icon: "timer"
            title: qsTr("fc.failsafe.short.title")

            SettingControl {
                Layout.fillWidth: true
                field: tab.controller.shortAction
                controller: tab.controller
            }
        }
    }
}
