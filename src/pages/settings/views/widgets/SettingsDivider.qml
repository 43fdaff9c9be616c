import QtQuick
import QtQuick.Layouts
import Nimbrel.Core

// The thin line between two rows of a settings card; an indented one leaves the rows'
// icon column free.
Rectangle {
    property bool indented: false

    Layout.fillWidth: true
    Layout.leftMargin: indented ? 72 : 0
    implicitHeight: 1
    color: AppTheme.current.divider
}
