import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel
import Nimbrel.Core

// The selected tab, cross-fading from the tab shown before; a busy indicator while the
// whole parameter list is being requested, and a notice for a tab index that has no tab.
Item {
    id: area

    property FcSettingsController controller

    readonly property int selectedTab: controller ? controller.selectedTab : 0
    readonly property bool loading: controller !== null && controller.isLoading

    function show(index, operation) {
        const tabs = area.controller.tabs
        if (index < 0 || index >= tabs.length) {
            tabStack.replace(null, unknownPage, {}, operation)
            return
        }
        tabStack.replace(null, Qt.resolvedUrl("../../../" + tabs[index].view),
                         { controller: area.controller.tabController(index) }, operation)
    }

    onSelectedTabChanged: if (controller) show(selectedTab, StackView.ReplaceTransition)
    Component.onCompleted: if (controller) show(selectedTab, StackView.Immediate)

    StackView {
        id: tabStack
        objectName: "fcSettingsContent"
        anchors.fill: parent
        visible: !area.loading
        clip: true

        replaceEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: area.controller ? area.controller.fadeDuration : 0 }
        }
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: area.controller ? area.controller.fadeDuration : 0 }
        }
    }

    BusyIndicator {
        objectName: "fcSettingsLoading"
        anchors.centerIn: parent
        visible: area.loading
        running: visible
        Material.accent: AppTheme.current.fcAccent
    }

    Component {
        id: unknownPage

        Item {
            objectName: "fcSettingsUnknownPage"

            Text {
                anchors.centerIn: parent
                text: qsTr("fc.settings.unknown_page")
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.bodyLarge
                color: AppTheme.current.textSecondary
            }
        }
    }
}
