import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// A modal sheet that slides up from the bottom edge, sized to its content and lifted
// above the on-screen keyboard. It reveals itself through `reveal` (0 hidden, 1 shown)
// and never writes y, so it stays bottom-aligned while its content settles and when
// the window is resized. Content placed inside finds the sheet as `bottomSheet` on its
// parent, to close it.
Popup {
    id: sheet

    default property alias content: body.data
    // False for content that draws its own surface.
    property bool showSurface: true
    property real reveal: 0
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: 0
    width: parent ? Math.min(parent.width, 640) : 0
    height: Math.min(implicitHeight, parent ? parent.height * 0.9 : implicitHeight)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - (height + keyboardHeight) * reveal : 0

    implicitHeight: body.implicitHeight + topPadding + bottomPadding

    Overlay.modal: Rectangle {
        color: AppTheme.current.scrim
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    enter: Transition {
        NumberAnimation { property: "reveal"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "reveal"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
    }

    background: Item {
        visible: sheet.showSurface

        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -radius
            radius: 16
            color: AppTheme.current.surface
        }
    }

    contentItem: Item {
        id: body

        readonly property Popup bottomSheet: sheet

        // The content fills the sheet's width and tells its height by its implicit one.
        implicitHeight: {
            let tallest = 0
            for (let i = 0; i < children.length; ++i)
                tallest = Math.max(tallest, children[i].implicitHeight)
            return tallest
        }
    }
}
