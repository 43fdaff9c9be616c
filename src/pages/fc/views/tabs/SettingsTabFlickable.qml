import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel.Core

// A settings tab's scrolling column of cards, centred and no wider than the settings
// content on wide windows.
Flickable {
    id: page

    default property alias cards: column.data
    // As wide as the settings pages' column at most.
    readonly property int maxContentWidth: 760

    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        x: (page.width - width) / 2
        y: 16
        width: Math.min(page.width - 32, page.maxContentWidth)
        spacing: 12
    }
}
