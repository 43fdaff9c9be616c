import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The airspeed page: one layout for every phase. On the left the speed display (its ring
// turns while a run is under way) and the reminder to cover the pitot tube; on the right
// the status log and the buttons of the phase.
AppPage {
    id: page

    required property AirspeedCalibrationController controller

    objectName: "airspeedCalibrationView"
    pageTitle: qsTr("page.airspeed_calibration.title")

    RowLayout {
        id: columns
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            spacing: 20

            Item { Layout.fillHeight: true }

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 150
                implicitHeight: 150
                radius: 75
                color: AppTheme.alpha(AppTheme.current.primary, 10)

                Item {
                    objectName: "airspeedRing"
                    anchors.centerIn: parent
                    width: 130
                    height: 130
                    visible: page.controller.isCalibrating
                    rotation: page.controller.rotationController.value * 360
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.width: 4
                        border.color: AppTheme.alpha(AppTheme.current.primary, 20)
                    }
                    Rectangle {
                        x: parent.width / 2 - 6
                        y: -4
                        width: 12
                        height: 12
                        radius: 6
                        color: AppTheme.current.primary
                    }
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 70
                    height: 70
                    radius: 35
                    color: AppTheme.alpha(page.controller.isCompleted ? AppTheme.current.tertiary
                                                                      : AppTheme.current.primary, 20)
                    MdIcon {
                        anchors.centerIn: parent
                        name: page.controller.isCompleted ? "check" : "air"
                        size: 36
                        color: page.controller.isCompleted ? AppTheme.current.tertiary : AppTheme.current.primary
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: speeds.implicitHeight + 8
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: AppTheme.current.divider

                ColumnLayout {
                    id: speeds
                    anchors.fill: parent
                    anchors.margins: 4
                    spacing: 0
                    SpeedRow {
                        objectName: "airspeedValue"
                        iconName: "speed"
                        label: qsTr("page.airspeed_calibration.airspeed_label")
                        value: page.controller.speedText(page.controller.airspeed)
                        tint: AppTheme.current.primary
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: AppTheme.current.divider
                    }
                    SpeedRow {
                        objectName: "groundSpeedValue"
                        iconName: "terrain"
                        label: qsTr("page.airspeed_calibration.groundspeed_label")
                        value: page.controller.speedText(page.controller.groundSpeed)
                        tint: AppTheme.current.tertiary
                    }
                }
            }

            CalibrationNote {
                Layout.fillWidth: true
                iconName: "warning"
                tone: AppTheme.current.warning
                text: qsTr("page.airspeed_calibration.cover_pitot")
            }

            Item { Layout.fillHeight: true }
        }

        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: AppTheme.current.divider
        }

        ColumnLayout {
            id: panel
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            spacing: 12

            RowLayout {
                spacing: 8
                MdIcon {
                    name: "info"
                    size: 20
                    color: AppTheme.current.primary
                }
                Text {
                    text: qsTr("page.airspeed_calibration.status_label")
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.bodyLarge
                    font.weight: Font.Bold
                    color: AppTheme.current.text
                }
            }

            // The log takes the height the buttons and the finished notice leave, so that
            // the notice comes below the buttons without pushing the column out of the page.
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 80
                radius: 8
                color: AppTheme.alpha(AppTheme.current.surfaceVariant, 30)
                border.width: 1
                border.color: AppTheme.current.divider

                ListView {
                    id: log
                    objectName: "airspeedLog"
                    anchors.fill: parent
                    anchors.margins: 10
                    clip: true
                    spacing: 4
                    model: page.controller.statusLogs
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Text {
                        required property string line
                        width: ListView.view.width
                        text: line
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: "monospace"
                        font.pixelSize: AppTheme.type.caption
                        color: AppTheme.current.text
                    }
                    onCountChanged: Qt.callLater(log.positionViewAtEnd)
                    Component.onCompleted: log.positionViewAtEnd()
                }
            }

            // The buttons of every phase in one box of fixed height, placed by anchors: Qt 6.4's
            // column does not place an item that only becomes visible while the ring turns.
            Item {
                Layout.fillWidth: true
                implicitHeight: 48
                OutlinedButton {
                    objectName: "airspeedCancel"
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                    width: (parent.width - 12) / 2
                    visible: page.controller.isCalibrating
                    iconName: "cancel"
                    text: qsTr("cancel")
                    onClicked: page.controller.cancelCalibration()
                }
                FilledButton {
                    objectName: "airspeedFinish"
                    anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                    width: (parent.width - 12) / 2
                    visible: page.controller.isCalibrating
                    iconName: "check_circle"
                    fillColor: AppTheme.current.tertiary
                    text: qsTr("page.airspeed_calibration.finish")
                    onClicked: page.controller.completeCalibration()
                }
                FilledButton {
                    objectName: page.controller.isCompleted ? "airspeedOk" : "airspeedStart"
                    anchors.fill: parent
                    visible: !page.controller.isCalibrating
                    iconName: page.controller.isCompleted ? "check_circle" : "play_arrow"
                    text: page.controller.isCompleted ? qsTr("ok") : qsTr("start")
                    onClicked: page.controller.isCompleted ? Router.closePage(page.pageId)
                                                           : page.controller.startCalibration()
                }
            }
            CalibrationNote {
                Layout.fillWidth: true
                visible: page.controller.isCompleted
                iconName: "info"
                tone: AppTheme.current.infoAccent
                text: qsTr("page.airspeed_calibration.restart_required.message")
            }
        }
    }
}
