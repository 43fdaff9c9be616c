import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The level page: the guide, the wait for the flight controller, or the success view, as
// the controller's two flags say.
AppPage {
    id: page

    required property LevelCalibrationController controller

    objectName: "levelCalibrationView"
    pageTitle: qsTr("page.level_calibration.title")

    CalibrationGuideCard {
        objectName: "levelGuide"
        visible: !page.controller.isCompleted && !page.controller.isCalibrating
        iconName: "architecture"
        title: qsTr("page.level_calibration.guide.title")
        description: qsTr("page.level_calibration.guide.description")
        note: qsTr("page.level_calibration.guide.note")
        startText: qsTr("page.level_calibration.start")
        picture: MdIcon {
            name: "architecture"
            size: 70
            color: AppTheme.current.primary
        }
        onStartClicked: page.controller.startCalibration()
    }

    ColumnLayout {
        objectName: "levelWaiting"
        visible: page.controller.isCalibrating && !page.controller.isCompleted
        anchors.centerIn: parent
        spacing: 20

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
            Material.accent: AppTheme.current.primary
        }
        Text {
            text: qsTr("page.level_calibration.status.calibrating")
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.bodyLarge
            color: AppTheme.current.text
        }
    }

    CalibrationSuccessView {
        objectName: "levelSuccess"
        visible: page.controller.isCompleted
        driver: page.controller.successController
        message: qsTr("page.level_calibration.status.completed")
        buttonText: qsTr("ok")
        onCloseClicked: Router.closePage(page.pageId)
    }
}
