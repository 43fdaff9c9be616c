import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// One cell of a grid of choices: "key: label", wrapped onto a second line and made smaller
// when it is long, so that labels alike ("16: Flap", "17: Flap auto") read whole; a label
// that is still cut shows whole in a tool tip under the pointer. A marked cell has the
// accent's tint, border and semi-bold text, and a round badge with a check mark at its top
// right.
Rectangle {
    id: cell

    property string text
    property bool marked

    signal tapped()

    radius: 8
    color: marked ? AppTheme.alpha(AppTheme.current.primary, 10)
                  : tap.pressed ? AppTheme.alpha(AppTheme.current.primary, 5) : AppTheme.current.surface
    border.width: 1
    border.color: marked ? AppTheme.current.primary : AppTheme.current.choiceBorder

    readonly property bool cut: label.truncated

    ToolTip.visible: cut && tap.containsMouse
    ToolTip.text: text

    Text {
        id: label
        objectName: "choiceLabel"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: badge.width + 8
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        verticalAlignment: Text.AlignVCenter
        text: cell.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        lineHeight: 0.95
        font.pixelSize: AppTheme.type.body
        font.weight: cell.marked ? Font.DemiBold : Font.Normal
        color: cell.marked ? AppTheme.current.primary : AppTheme.current.textSecondary
    }

    Rectangle {
        id: badge
        objectName: "choiceMark"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 16
        height: 16
        radius: 8
        visible: cell.marked
        color: AppTheme.current.primary

        MdIcon {
            anchors.centerIn: parent
            name: "check"
            size: 12
            color: AppTheme.current.choiceCheck
        }
    }

    // A mouse area, not a tap handler: a handler below a modal dialog still takes its taps.
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        onClicked: cell.tapped()
    }
}
