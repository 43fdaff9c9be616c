import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The flight-controller settings screen: the navigation bar with the six tabs and the exit
// entry on the left, the selected tab on the right. The view holds no state of its own.
AppPage {
    id: page

    required property FcSettingsController controller

    objectName: "fcSettingsView"
    showAppBar: false

    RowLayout {
        anchors.fill: parent
        spacing: 0

        FcNavigationBar {
            Layout.fillHeight: true
            Layout.preferredWidth: 220
            controller: page.controller
            onExitClicked: Router.closePage(page.pageId)
        }
        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: AppTheme.current.divider
        }
        FcContentArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: page.controller
        }
    }
}
