#include "state_wait.h"
#include "test_environment.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// An icon button whose click opens a modal dialog, as the planner's download does, over
// the whole window so that nothing of the page beneath takes the pointer.
const QByteArray kScene = R"qml(
import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

Rectangle {
    id: scene
    anchors.fill: parent
    z: 1000
    color: AppTheme.current.background

    IconButton {
        objectName: "tipButton"
        x: 100
        y: 100
        iconName: "download"
        hoverEnabled: true // as with a mouse; the offscreen platform has no hover effects
        onClicked: busy.open()
    }
    Popup {
        id: busy
        objectName: "busyDialog"
        modal: true
        closePolicy: Popup.NoAutoClose
        x: 300
        y: 300
        width: 100
        height: 60
    }
}
)qml";

} // namespace

// The icon button's tool tip: gone from the click until the pointer really leaves, however
// a modal dialog the click opened takes and gives back the hover.
class TestIconButtonTip : public QObject
{
    Q_OBJECT

    struct Scene
    {
        TestEnvironment env;
        QObject *scene = nullptr;

        Scene()
        {
            env.openStore();
            env.startWindow(QStringLiteral("/home"));
            window()->requestActivate();
            if (!QTest::qWaitForWindowActive(window(), nimbrel::test::kStateWaitMs))
                qFatal("the window does not become active");
            scene = env.createInWindow(kScene);
        }
        QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
        QQuickItem *button() const { return env.findItem(QStringLiteral("tipButton")); }
        QObject *dialog() const { return env.findObject(QStringLiteral("busyDialog")); }
        bool tipShown() const { return button()->property("showTip").toBool(); }
        bool hovered() const { return button()->property("hovered").toBool(); }
        QPoint inside(int dx = 0) const
        {
            return button()->mapToScene(QPointF(button()->width() / 2 + dx, button()->height() / 2)).toPoint();
        }
        QPoint outside() const { return button()->mapToScene(QPointF(-40, button()->height() / 2)).toPoint(); }
        void leaveWindow() const
        {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(window(), &leave);
        }
    };

private slots:
    void tipStaysDismissedUntilThePointerLeaves_data()
    {
        // Where the pointer goes while the dialog is up, and whether the tip shows once the
        // dialog has closed and the pointer is over the button again.
        QTest::addColumn<QString>("whileOpen");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("pointer stays") << "stay" << false;
        QTest::newRow("pointer moves within the button") << "within" << false;
        QTest::newRow("pointer leaves the button and comes back") << "off" << true;
        QTest::newRow("pointer leaves the window and comes back") << "window" << true;
    }
    void tipStaysDismissedUntilThePointerLeaves()
    {
        QFETCH(QString, whileOpen);
        QFETCH(bool, shownAfter);
        Scene s;
        QVERIFY(s.scene);
        // From off the button: a move to where the pointer already is is no move.
        QTest::mouseMove(s.window(), s.outside());
        QTest::mouseMove(s.window(), s.inside());
        QTRY_VERIFY(s.tipShown());

        QTest::mouseClick(s.window(), Qt::LeftButton, {}, s.inside());
        QTRY_VERIFY(s.dialog()->property("opened").toBool());
        QVERIFY(!s.tipShown());
        // The modal dialog takes the hover from the button beneath it.
        QTest::mouseMove(s.window(), s.inside());
        QTRY_VERIFY(!s.hovered());

        if (whileOpen == QLatin1String("within"))
            QTest::mouseMove(s.window(), s.inside(6));
        else if (whileOpen == QLatin1String("off"))
            QTest::mouseMove(s.window(), s.outside());
        else if (whileOpen == QLatin1String("window"))
            s.leaveWindow();
        QMetaObject::invokeMethod(s.dialog(), "close");
        QTRY_VERIFY(!s.dialog()->property("visible").toBool());

        QTest::mouseMove(s.window(), s.inside(3));
        QTRY_VERIFY(s.hovered());
        QTRY_COMPARE(s.tipShown(), shownAfter);
        if (!shownAfter) {
            QTest::mouseMove(s.window(), s.outside());
            QTRY_VERIFY(!s.hovered());
            QTest::mouseMove(s.window(), s.inside());
            QTRY_VERIFY(s.tipShown());
        }
    }
};

QTEST_MAIN(TestIconButtonTip)
#include "tst_icon_button_tip.moc"
