import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// A settings page: the app bar over one scrolling column, centred and no wider than the
// settings column. A tap beside the rows takes the focus, which ends the editing
// of a box.
AppPage {
    id: page

    default property alias content: column.data
    property alias flickable: flick
    // The column's widest, centred on wide windows.
    readonly property int maxContentWidth: 760

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(column.implicitHeight + 2 * column.y, height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        MouseArea {
            id: background
            anchors.fill: parent
            onPressed: mouse => {
                background.forceActiveFocus()
                mouse.accepted = false
            }
        }

        ColumnLayout {
            id: column
            x: (flick.width - width) / 2
            y: 16
            width: Math.min(flick.width - 32, page.maxContentWidth)
            spacing: 8
        }
    }
}
