import QtQuick
import Nimbrel
import Nimbrel.Core

// The bar of UiUtil.showTitledErrorSnackBar: a title and a message at the bottom of the
// window in the theme's error-container colours, above every sheet and dialog.
NoticeBar {
    objectName: "titledSnackBar"
    z: 1000
    atTop: false
    fillColor: AppTheme.current.errorContainer
    textColor: AppTheme.current.onErrorContainer

    Connections {
        target: UiUtil
        function onTitledSnackBarRequested(title, message, durationMs) {
            show(title, message, durationMs)
        }
    }
}
