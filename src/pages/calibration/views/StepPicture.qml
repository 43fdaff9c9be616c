import QtQuick
import Nimbrel
import Nimbrel.Core

// A calibration step's picture (90 x 90) in a 140 circle; the step's icon stands in when
// the picture cannot be loaded. Highlighted while the position waits for the operator.
Rectangle {
    id: circle

    property var step
    property bool highlighted: false
    property real tilt: 0 // radians
    readonly property bool pictureShown: picture.status === Image.Ready

    implicitWidth: 140
    implicitHeight: 140
    radius: 70
    color: highlighted ? AppTheme.alpha(AppTheme.current.primary, 30) : AppTheme.alpha(AppTheme.current.surfaceVariant, 30)
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? AppTheme.alpha(AppTheme.current.primary, 70) : AppTheme.alpha(AppTheme.current.outline, 50)

    Image {
        id: picture
        objectName: "stepPicture"
        anchors.centerIn: parent
        width: 90
        height: 90
        sourceSize: Qt.size(180, 180)
        fillMode: Image.PreserveAspectFit
        source: circle.step ? "qrc:/" + circle.step.image : ""
        visible: status === Image.Ready
        rotation: circle.tilt * 180 / Math.PI
    }
    MdIcon {
        objectName: "stepIcon"
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        name: circle.step ? circle.step.icon : ""
        size: 60
        color: AppTheme.current.primary
    }
}
