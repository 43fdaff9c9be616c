import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The look of every choice tile: rounded by 8 with a thin border; the selected one tinted
// with the primary colour, the others pale grey.
AbstractButton {
    id: tile

    property bool selected: false
    readonly property color labelColor: selected ? AppTheme.current.primary : AppTheme.current.text
    // The quieter line under the label.
    readonly property color detailColor: selected ? AppTheme.current.primary : AppTheme.current.textSecondary
    readonly property int labelWeight: selected ? Font.DemiBold : Font.Normal

    focusPolicy: Qt.NoFocus
    padding: 8

    background: Rectangle {
        radius: 8
        color: tile.selected ? AppTheme.alpha(AppTheme.current.primary, tile.down ? 15 : 10)
                             : AppTheme.alpha(AppTheme.current.neutral, tile.down ? 15 : 5)
        border.width: 1
        border.color: tile.selected ? AppTheme.current.primary : AppTheme.alpha(AppTheme.current.neutral, 20)
    }
}
