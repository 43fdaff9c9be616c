import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel.Core

// The theme's selector, styled as an input field with its label inside the box. Entries
// are values; `labelOf` turns one into the text shown for it.
ComboBox {
    id: box

    property string label
    property var labelOf: value => String(value)

    leftPadding: 16
    rightPadding: 40
    topPadding: 28
    bottomPadding: 10
    font.pixelSize: AppTheme.type.bodyLarge
    displayText: currentIndex >= 0 ? labelOf(currentValue) : ""

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 56
        radius: 8
        color: AppTheme.current.inputFill
        border.width: box.visualFocus || box.popup.visible ? 1.5 : AppTheme.current.inputBorderWidth
        border.color: box.visualFocus || box.popup.visible ? AppTheme.current.primary : AppTheme.current.inputBorder

        Text {
            x: box.leftPadding
            y: 8
            width: parent.width - box.leftPadding - box.rightPadding
            text: box.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.caption
            color: box.popup.visible ? AppTheme.current.primary : AppTheme.current.inputLabel
        }
    }

    contentItem: Text {
        text: box.displayText
        textFormat: Text.PlainText
        font: box.font
        color: box.enabled ? AppTheme.current.text : AppTheme.current.textSecondary
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: MdIcon {
        x: box.width - width - 12
        y: (box.height - height) / 2
        name: box.popup.visible ? "arrow_drop_up" : "arrow_drop_down"
        color: AppTheme.current.textSecondary
    }

    delegate: ItemDelegate {
        id: entry

        required property var modelData
        required property int index

        width: ListView.view ? ListView.view.width : box.width
        highlighted: box.highlightedIndex === index
        contentItem: Text {
            text: box.labelOf(entry.modelData)
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            color: box.currentIndex === entry.index ? AppTheme.current.primary : AppTheme.current.text
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: entry.highlighted || entry.down ? AppTheme.alpha(AppTheme.current.primary, 10) : "transparent"
        }
    }

    popup: Popup {
        y: box.height + 4
        width: box.width
        implicitHeight: Math.min(contentItem.implicitHeight + 16, 320)
        padding: 8
        Material.elevation: 0

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            radius: 8
            color: AppTheme.current.surface
            border.width: 1
            border.color: AppTheme.current.cardBorder.a > 0 ? AppTheme.current.cardBorder : AppTheme.current.inputBorder
        }
    }
}
