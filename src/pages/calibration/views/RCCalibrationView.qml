import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The radio page: one card with the start/end button over the live channels 1 to 16, and
// the result dialog of what the end step wrote.
AppPage {
    id: page

    required property RcCalibrationController controller

    objectName: "rcCalibrationView"
    pageTitle: qsTr("page.fc_calibration.rc")

    AppCard {
        anchors.fill: parent
        anchors.margins: 16
        // Sized by the page, not by its content.
        implicitWidth: 0
        implicitHeight: 0

        ColumnLayout {
            anchors.fill: parent
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                MdIcon {
                    name: "gamepad"
                    color: AppTheme.current.primary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("fc.rc.channels")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: AppTheme.type.bodyLarge
                    font.weight: Font.DemiBold
                    color: AppTheme.current.text
                }
                FilledButton {
                    objectName: "rcCalibrationButton"
                    Layout.preferredHeight: 36
                    topPadding: 6
                    bottomPadding: 6
                    leftPadding: 16
                    rightPadding: 16
                    iconName: page.controller.isCalibrating ? "stop" : "play_arrow"
                    text: page.controller.isCalibrating ? qsTr("fc.rc.calibration.end")
                                                        : qsTr("fc.rc.calibration.start")
                    fillColor: page.controller.isCalibrating ? AppTheme.current.error : AppTheme.current.primary
                    onClicked: page.controller.isCalibrating ? page.controller.endCalibration()
                                                             : page.controller.startCalibration()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: AppTheme.current.divider
            }

            Flickable {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: grid.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                GridLayout {
                    id: grid
                    objectName: "rcChannelGrid"
                    width: scroller.width
                    columns: 4
                    rowSpacing: 12
                    columnSpacing: 12

                    Repeater {
                        model: page.controller.channels
                        RcChannelTile {
                            required property int channel
                            required property int value
                            required property string text
                            required property real fraction
                            objectName: "rcChannel_" + channel
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            label: qsTr("fc.rc.channel") + channel
                            valueText: text
                            share: fraction
                            // From the secondary text colour: mid-grey is not legible on the tile.
                            tone: page.controller.channelColor(fraction, AppTheme.current.primary,
                                                               AppTheme.current.textSecondary)
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "rcCalibrationBadge"
            visible: page.controller.isCalibrating
            x: (parent.width - width) / 2
            y: scroller.y + (Math.min(scroller.height, grid.implicitHeight) - height) / 2 + 48
            implicitWidth: badgeRow.implicitWidth + 32
            implicitHeight: 40
            radius: 20
            color: AppTheme.current.primary

            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 8
                MdIcon {
                    name: "radio_button_checked"
                    size: 18
                    color: AppTheme.current.onPrimary
                }
                Text {
                    text: qsTr("fc.rc.calibration.in_progress")
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.body
                    font.weight: Font.Medium
                    color: AppTheme.current.onPrimary
                }
            }
        }
    }

    RcCalibrationResultDialog {
        id: resultDialog
        objectName: "rcResultDialog"
        title: qsTr("fc.rc.calibration.result")
        cells: page.controller.results
    }

    Connections {
        target: page.controller
        function onResultDialogRequested() { resultDialog.open() }
    }
}
