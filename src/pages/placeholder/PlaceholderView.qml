import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// A page whose content is not built yet: its title and nothing else.
AppPage {
    property string titleKey

    pageTitle: qsTr(titleKey)
    showBack: Router.stack.length > 1

    MdIcon {
        anchors.centerIn: parent
        name: "construction"
        size: 64
        color: AppTheme.alpha(AppTheme.current.text, 30)
    }
}
