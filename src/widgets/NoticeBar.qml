import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// A brief notice with a title and a message at the top or bottom edge of the window,
// gone after `durationMs`; it takes no input. show() replaces the one shown.
Popup {
    id: notice

    property bool atTop: true
    property color fillColor: AppTheme.current.error
    property color textColor: AppTheme.current.filledButtonText
    property real cornerRadius: 8
    property string title
    property string message
    property int durationMs: 2000

    function show(noticeTitle, noticeMessage, duration) {
        title = noticeTitle
        message = noticeMessage
        if (duration !== undefined)
            durationMs = duration
        open()
        timer.restart()
    }

    parent: Overlay.overlay
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    margins: 8
    padding: 12
    x: parent ? (atTop ? (parent.width - width) / 2 : 8) : 0
    y: parent ? (atTop ? 8 : parent.height - height - 8) : 0
    width: parent ? (atTop ? Math.min(parent.width - 16, 420) : parent.width - 16) : 0

    background: Rectangle {
        radius: notice.cornerRadius
        color: notice.fillColor
    }

    contentItem: Column {
        spacing: 2
        Text {
            objectName: "noticeTitle"
            width: parent.width
            text: notice.title
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            font.weight: Font.DemiBold
            color: notice.textColor
            elide: Text.ElideRight
        }
        Text {
            objectName: "noticeMessage"
            width: parent.width
            text: notice.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.type.caption
            color: notice.textColor
        }
    }

    EventLoopTimer {
        id: timer
        interval: notice.durationMs
        onTriggered: notice.close()
    }
}
