import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The floating window's video over the whole screen, shown while the controller is full
// screen; its exit button, Escape and the back key return to the window.
Popup {
    id: wrapper

    required property OpenipcFloatingController controller

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    onClosed: if (controller.isFullScreen) controller.toggleFullScreen()
    Component.onCompleted: if (controller.isFullScreen) open()

    Connections {
        target: wrapper.controller
        function onIsFullScreenChanged() {
            if (wrapper.controller.isFullScreen)
                wrapper.open()
            else
                wrapper.close()
        }
    }

    Overlay.modal: Rectangle { color: AppTheme.current.videoBackdrop }
    background: Rectangle { color: AppTheme.current.videoBackdrop }

    contentItem: Item {
        Loader {
            anchors.fill: parent
            active: wrapper.controller.hasVideoView && wrapper.visible
            sourceComponent: OpenipcView { viewKey: wrapper.controller.viewKey }
        }

        Text {
            anchors.centerIn: parent
            visible: !wrapper.controller.hasVideoView
            text: "视频组件未初始化"
            textFormat: Text.PlainText
            color: AppTheme.current.onDark
            font.pixelSize: AppTheme.type.bodyLarge
        }

        IconButton {
            objectName: "openipcExitFullScreen"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 20
            anchors.rightMargin: 20
            iconName: "fullscreen_exit"
            color: AppTheme.current.onDark
            onClicked: wrapper.controller.toggleFullScreen()
        }
    }
}
