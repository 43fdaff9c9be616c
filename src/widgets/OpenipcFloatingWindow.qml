import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The floating OpenIPC video window over the home page's map (fixed texts): dragged to
// move, pinched to resize, with full screen, settings and close in its header. It fills
// its parent but takes only the events that fall on the window itself.
Item {
    id: root

    required property OpenipcFloatingController controller

    // A soft shadow under the card.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            x: card.x - index
            y: card.y - index + 2
            width: card.width + 2 * index
            height: card.height + 2 * index
            radius: card.radius + index
            visible: card.visible
            color: AppTheme.alpha(AppTheme.current.shadow, 8)
        }
    }

    Rectangle {
        id: card
        objectName: "openipcWindowCard"

        visible: !root.controller.isFullScreen
        x: root.controller.position.x
        y: root.controller.position.y
        width: root.controller.currentSize.width
        height: root.controller.currentSize.height
        radius: 8
        color: AppTheme.current.videoBackdrop
        border.width: AppTheme.dark ? 1 : 0
        border.color: AppTheme.alpha(AppTheme.current.onDark, 16)

        component HeaderButton: ToolButton {
            property string iconName
            implicitWidth: 28
            implicitHeight: 28
            padding: 0
            contentItem: MdIcon {
                name: parent.iconName
                size: 14
                color: AppTheme.current.onDark
            }
        }

        RowLayout {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 32
            spacing: 0

            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 10
                text: "OpenIPC"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.caption
                font.weight: Font.Medium
                color: AppTheme.current.onDark
            }
            HeaderButton {
                objectName: "openipcWindowFullScreen"
                iconName: "fullscreen"
                onClicked: root.controller.toggleFullScreen()
            }
            HeaderButton {
                objectName: "openipcWindowSettings"
                iconName: "settings"
                onClicked: root.controller.openSettings()
            }
            HeaderButton {
                objectName: "openipcWindowClose"
                Layout.rightMargin: 2
                iconName: "close"
                onClicked: root.controller.closeWindow()
            }
        }

        Loader {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            anchors.margins: card.border.width
            anchors.topMargin: 0
            active: root.controller.hasVideoView && card.visible
            sourceComponent: OpenipcView {
                viewKey: root.controller.viewKey
                radius: card.radius
            }
        }

        DragHandler {
            id: drag
            property point origin
            target: null
            // The attitude ball's drag below must not take a drag of the window over.
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onActiveChanged: if (active) origin = root.controller.position
            onTranslationChanged: {
                if (active)
                    root.controller.updatePosition(Qt.point(origin.x + translation.x, origin.y + translation.y))
            }
        }

        // A pinch handler activates only with two or more touching pointers.
        PinchHandler {
            target: null
            onActiveChanged: if (active) root.controller.startScale(2)
            onActiveScaleChanged: if (active) root.controller.updateScale(activeScale, 2)
        }
    }

    FullScreenVideoWrapper {
        objectName: "openipcFullScreen"
        controller: root.controller
    }

    OpenIPCSettingsDialog {
        id: settingsDialog
        objectName: "openipcWindowSettingsDialog"
        onClosedWith: result => root.controller.applySettings(result)
    }

    Connections {
        target: root.controller
        function onSettingsRequested() { settingsDialog.show() }
    }
}
