import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// One row of options of equal width, the option equal to `value` marked: a primary tint
// behind it and its label in the primary colour. A tap on any option, the marked one too,
// gives its value through `chosen`. An option is { value, label } and may show an `image`
// above its label. Every choice row of the settings pages is one of these.
ColumnLayout {
    id: row

    property string heading
    property var options: []
    property var value
    // The options' objectNames: this prefix and the option's value.
    property string optionName: objectName

    signal chosen(var value)

    Layout.fillWidth: true
    spacing: 8

    Text {
        Layout.fillWidth: true
        visible: row.heading.length > 0
        text: row.heading
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.body
        color: AppTheme.current.textSecondary
        elide: Text.ElideRight
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: row.options

            AbstractButton {
                id: tile

                required property var modelData
                readonly property bool selected: modelData.value === row.value

                objectName: row.optionName + "_" + modelData.value
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: Math.max(48,
                                         implicitContentHeight + topPadding + bottomPadding)
                focusPolicy: Qt.NoFocus
                padding: 8

                background: Rectangle {
                    radius: 8
                    color: tile.selected ? AppTheme.alpha(AppTheme.current.primary, tile.down ? 20 : 10)
                                         : tile.down ? AppTheme.alpha(AppTheme.current.text, 5) : "transparent"
                }

                // The picture and label centred in the tile's height.
                contentItem: Item {
                    implicitWidth: choice.implicitWidth
                    implicitHeight: choice.implicitHeight

                    Column {
                        id: choice
                        width: parent.width
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: !!tile.modelData.image
                            source: tile.modelData.image || ""
                            width: 20
                            height: 20
                            sourceSize.width: 20 * 2
                            sourceSize.height: 20 * 2
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: tile.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: AppTheme.type.body
                            font.weight: tile.selected ? Font.DemiBold : Font.Normal
                            color: tile.selected ? AppTheme.current.primary : AppTheme.current.text
                            elide: Text.ElideRight
                        }
                    }
                }

                onClicked: row.chosen(tile.modelData.value)
            }
        }
    }
}
