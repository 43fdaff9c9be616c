import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The basic tab: one card of nine number fields, written as each is submitted.
SettingsTabFlickable {
    id: tab

    required property BasicSettingsController controller

    objectName: "basicSettingsTab"

    FcTabCard {
        Layout.fillWidth: true
        icon: "settings"
        title: qsTr("fc.basic.title")

        Repeater {
            model: tab.controller ? tab.controller.fields : []

            NumberSettingItem {
                required property ParameterField modelData

                Layout.fillWidth: true
                field: modelData
                controller: tab.controller
            }
        }
    }
}
