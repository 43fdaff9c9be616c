import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The accelerometer page: the guide, the step the flight controller asks for (its
// picture tilting and a ring breathing around it while the page waits for the aircraft),
// or the success view, as the controller's flags say.
AppPage {
    id: page

    required property AccelerometerCalibrationController controller
    readonly property var step: page.controller.currentStep

    objectName: "accelerometerCalibrationView"
    pageTitle: qsTr("page.accelerometer_calibration.title")

    CalibrationGuideCard {
        objectName: "accelerometerGuide"
        visible: !page.controller.isCompleted && !page.controller.isCalibrating
        iconName: "sensors"
        title: qsTr("page.accelerometer_calibration.guide.title")
        description: qsTr("page.accelerometer_calibration.guide.description")
        note: qsTr("page.accelerometer_calibration.guide.note")
        startText: qsTr("page.accelerometer_calibration.start")
        picture: StepPicture {
            step: page.controller.calibrationSteps[0]
        }
        onStartClicked: page.controller.startFromGuide()
    }

    AppCard {
        objectName: "accelerometerProgress"
        visible: page.controller.isCalibrating && !page.controller.isCompleted
        width: Math.min(parent.width - 48, 760)
        anchors.centerIn: parent
        padding: 24

        ColumnLayout {
            width: parent.width
            spacing: 18

            RowLayout {
                spacing: 12
                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 18
                    color: AppTheme.current.primary
                    MdIcon {
                        anchors.centerIn: parent
                        name: page.step.icon
                        size: 20
                        color: AppTheme.current.onPrimary
                    }
                }
                Text {
                    objectName: "stepTitle"
                    Layout.fillWidth: true
                    text: page.step.title
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.headline
                    font.weight: Font.Bold
                    color: AppTheme.current.text
                    elide: Text.ElideRight
                }
            }

            ProgressBar {
                objectName: "stepProgress"
                Layout.fillWidth: true
                implicitHeight: 8
                from: 0
                to: 6
                value: page.controller.currentPosition
                Material.accent: AppTheme.current.primary
            }

            RowLayout {
                spacing: 24
                Item {
                    implicitWidth: 160
                    implicitHeight: 160
                    Rectangle {
                        objectName: "pulseRing"
                        anchors.centerIn: parent
                        width: 160
                        height: 160
                        radius: 80
                        visible: !page.controller.isPositionReady
                        color: "transparent"
                        border.width: 2
                        border.color: AppTheme.alpha(AppTheme.current.primary,
                                                     100 * (0.5 - 0.3 * page.controller.pulseController.value))
                        scale: 1 + 0.05 * page.controller.pulseController.value
                    }
                    StepPicture {
                        objectName: "progressPicture"
                        anchors.centerIn: parent
                        step: page.step
                        highlighted: page.controller.isPositionReady
                        tilt: page.controller.isPositionReady ? 0 : 0.1 * page.controller.rotationController.value
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    CalibrationNote {
                        Layout.fillWidth: true
                        text: page.step.description
                    }
                    CalibrationNote {
                        objectName: "stepStatus"
                        Layout.fillWidth: true
                        iconName: page.controller.isPositionReady ? "check_circle" : "info"
                        tone: page.controller.isPositionReady ? AppTheme.current.primary : AppTheme.current.secondary
                        bold: true
                        text: qsTr(page.controller.statusMessage)
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 16
                OutlinedButton {
                    objectName: "accelerometerCancel"
                    iconName: "close"
                    text: qsTr("page.accelerometer_calibration.cancel")
                    onClicked: page.controller.cancelCalibration()
                }
                FilledButton {
                    readonly property bool last: page.controller.currentPosition >= 6
                    objectName: "accelerometerNext"
                    enabled: page.controller.canProceed
                    iconName: last ? "check" : "arrow_forward"
                    text: last ? qsTr("page.accelerometer_calibration.complete") : qsTr("page.accelerometer_calibration.next")
                    onClicked: page.controller.nextStep()
                }
            }
        }
    }

    CalibrationSuccessView {
        objectName: "accelerometerSuccess"
        visible: page.controller.isCompleted
        driver: page.controller.successController
        message: qsTr("page.accelerometer_calibration.status.completed")
        checkSize: 80
        flatButton: true
        buttonIcon: "arrow_back"
        buttonText: qsTr("OK")
        onCloseClicked: Router.closePage(page.pageId)
    }
}
