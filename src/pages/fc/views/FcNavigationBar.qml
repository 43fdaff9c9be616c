import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The screen's navigation bar: its title, the tab items (scrolling when they do not fit)
// and the exit entry.
Rectangle {
    id: bar

    property FcSettingsController controller

    signal exitClicked()

    color: AppTheme.current.surface

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 10

            MdIcon {
                name: "settings"
                size: 24
                color: AppTheme.current.fcAccent
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("fc.settings.title")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.title
                font.weight: Font.DemiBold
                color: AppTheme.current.text
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.current.divider
        }
        ListView {
            objectName: "fcSettingsTabs"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            spacing: 4
            model: bar.controller ? bar.controller.tabs : []
            delegate: FcTabItem {
                required property int index
                required property var modelData

                width: ListView.view.width
                tabIndex: index
                iconName: modelData.icon
                title: qsTr(modelData.titleKey)
                description: qsTr(modelData.descKey)
                selected: bar.controller !== null && bar.controller.selectedTab === index
                onClicked: bar.controller.selectTab(index)
            }
            ScrollBar.vertical: ScrollBar {}
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.current.divider
        }
        FcExitButton {
            Layout.fillWidth: true
            onClicked: bar.exitClicked()
        }
    }
}
