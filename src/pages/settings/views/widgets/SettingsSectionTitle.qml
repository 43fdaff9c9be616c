import QtQuick
import QtQuick.Layouts
import Nimbrel.Core

// The heading of a group of settings, in the primary colour; with `accentBar`, a short
// bar of the same colour before it.
RowLayout {
    property string text
    property bool accentBar: false

    Layout.fillWidth: true
    Layout.topMargin: 12
    Layout.leftMargin: 4
    spacing: 8

    Rectangle {
        visible: parent.accentBar
        implicitWidth: 4
        implicitHeight: 18
        radius: 2
        color: AppTheme.current.primary
    }
    Text {
        Layout.fillWidth: true
        text: parent.text
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.body
        font.weight: Font.DemiBold
        color: AppTheme.current.primary
        elide: Text.ElideRight
    }
}
