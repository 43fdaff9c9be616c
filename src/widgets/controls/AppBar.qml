import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel.Core

// The page's top bar: a back arrow (when the page can be left), the centred title and
// optional actions on the right.
Rectangle {
    id: bar

    property string title
    property bool showBack: true
    default property alias actions: actionRow.data

    signal backClicked()

    implicitHeight: 56
    color: AppTheme.current.appBarBackground

    IconButton {
        id: backButton
        objectName: "appBarBack"
        visible: bar.showBack
        iconName: "arrow_back"
        color: AppTheme.current.appBarForeground
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        onClicked: bar.backClicked()
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 2 * Math.max(actionRow.width, backButton.width) - 32
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: bar.title
        textFormat: Text.PlainText
        color: AppTheme.current.appBarForeground
        font.pixelSize: AppTheme.type.title
        font.weight: Font.DemiBold
        font.letterSpacing: 0.15
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.bottom
        height: 1
        visible: AppTheme.current.appBarElevation > 0
        color: AppTheme.current.divider
    }
}
