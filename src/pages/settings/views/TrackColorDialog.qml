import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// The track line's colour among the eighteen of the palette, in centred rows that wrap
// and scroll beyond 40 % of the window's height. The current colour's swatch carries the
// check mark; a swatch stores its colour and closes the dialog. Cancel, Escape and a tap
// outside close it and change nothing.
AppDialog {
    id: dialog

    property AppState appState
    property PreferencesController preferences
    readonly property var palette: AppTheme.trackLinePalette
    readonly property int chosen: appState ? AppTheme.trackLinePaletteIndex(appState.trackLineColor) : -1
    readonly property int gap: 12
    readonly property int swatchSize: 44
    readonly property int perRow: Math.max(1, Math.floor((availableWidth + gap) / (swatchSize + gap)))

    parent: Overlay.overlay
    width: 300
    padding: 20
    topPadding: 16
    title: qsTr("interface.color_picker.title")

    contentItem: Flickable {
        implicitHeight: Math.min(swatches.implicitHeight, (dialog.parent ? dialog.parent.height : 0) * 0.4)
        contentWidth: width
        contentHeight: swatches.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: swatches
            width: parent.width
            topPadding: 4
            bottomPadding: 4
            spacing: dialog.gap

            Repeater {
                model: Math.ceil(dialog.palette.length / dialog.perRow)

                Row {
                    required property int index
                    readonly property int first: index * dialog.perRow

                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: dialog.gap

                    Repeater {
                        model: dialog.palette.slice(parent.first, parent.first + dialog.perRow)

                        AbstractButton {
                            id: choice

                            required property var modelData
                            required property int index
                            readonly property int paletteIndex: parent.first + index

                            objectName: "trackColor_" + paletteIndex
                            implicitWidth: dialog.swatchSize
                            implicitHeight: dialog.swatchSize
                            focusPolicy: Qt.NoFocus
                            contentItem: ColourSwatch {
                                colour: choice.modelData
                                checked: choice.paletteIndex === dialog.chosen
                                scale: choice.down ? 0.92 : 1
                            }
                            onClicked: {
                                dialog.preferences.change("trackLineColor", choice.modelData)
                                dialog.close()
                            }
                        }
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: null
        padding: 8
        FlatTextButton {
            objectName: "trackColorCancel"
            text: qsTr("interface.color_picker.cancel")
            onClicked: dialog.close()
        }
    }
}
