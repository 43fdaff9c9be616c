import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel.Core

// A modal alert dialog over a dark barrier (black at 54 %), centred in the window.
Dialog {
    id: dialog

    property string bodyText

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    padding: 24
    topPadding: 20
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    Material.elevation: 0

    Overlay.modal: Rectangle {
        color: AppTheme.current.scrim
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }

    background: Rectangle {
        radius: 16
        color: AppTheme.current.surface
        border.width: AppTheme.dark ? 1 : 0
        border.color: AppTheme.current.cardBorder
    }

    header: Text {
        visible: dialog.title.length > 0
        text: dialog.title
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        font.pixelSize: AppTheme.type.headline
        font.weight: Font.DemiBold
        color: AppTheme.current.text
        wrapMode: Text.Wrap
    }

    contentItem: Text {
        text: dialog.bodyText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: AppTheme.type.body
        lineHeight: 1.2
        color: AppTheme.current.textSecondary
    }
}
