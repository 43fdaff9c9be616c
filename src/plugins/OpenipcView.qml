import QtQuick
import Nimbrel.Core

// The OpenIPC video view. This desktop platform has no native video view, so it says so
// and opens no channel; its state is still found by its key.
Rectangle {
    id: view

    property string viewKey

    color: AppTheme.current.videoBackdrop

    OpenipcViewState {
        viewKey: view.viewKey
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "当前平台不支持OpenIPC视图"
        textFormat: Text.PlainText
        color: AppTheme.current.onDark
        font.pixelSize: AppTheme.type.body
    }
}
