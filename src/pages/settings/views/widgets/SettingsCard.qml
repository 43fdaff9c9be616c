import QtQuick
import QtQuick.Layouts
import Nimbrel

// A card of settings rows stacked without gaps; the rows reach its rounded edges.
AppCard {
    default property alias rows: column.data

    Layout.fillWidth: true
    padding: 0

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
    }
}
