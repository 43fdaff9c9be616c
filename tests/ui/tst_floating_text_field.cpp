/*
 * Drives the floating text field inside a bottom sheet with real key events and checks what the
 * sheet, as its caller, is told. Each test builds a fresh Sheet: a store, an active window on
 * /home in the zh_CN locale, and the QML sheet created in it with the chosen units. The sheet
 * records the field's onChanged and onConfirm calls in lastText, changes and confirms, so most
 * checks read those properties. Typing goes to the focused item, so every typing test first opens
 * the sheet and waits for the field's active focus.
 */
#include "state_wait.h"
#include "test_environment.h"

#include <QQuickWindow>
#include <QTest>

namespace {

// A caller of the panel as the mission planner is: a sheet holding it, keeping the
// text it is told of and counting confirmations.
const QByteArray kSheet = R"qml(
import QtQuick
import Nimbrel

BottomSheet {
    id: sheet
    property string units: "m"
    property string lastText: "25.0"
    property int changes: 0
    property int confirms: 0
    showSurface: false

    FloatingTextField {
        title: "Altitude"
        initialValue: "25.0"
        units: sheet.units
        keyboardType: Qt.ImhDigitsOnly
        onChanged: text => { sheet.lastText = text; sheet.changes++ }
        onConfirm: sheet.confirms++
    }
}
)qml";

// Types ASCII text into the window's focused item.
void type(QWindow *window, const QString &text)
{
    // Each character becomes one key press and release; a character outside Latin-1 turns into 0.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

// The floating text field in a bottom sheet, typed into with the real keyboard events.
class TestFloatingTextField : public QObject
{
    Q_OBJECT

    struct Sheet
    {
        TestEnvironment env;
        QObject *sheet = nullptr;

        explicit Sheet(const QString &units = QStringLiteral("m"))
        {
            env.openStore();
            env.startWindow(QStringLiteral("/home"));
            // The button texts compared in theButtonsSpeakTheInterfaceLanguage are the zh_CN ones.
            env.useLocale(QStringLiteral("zh_CN"));
            window()->requestActivate();
            // Key clicks and focus need an active window, so the run is aborted rather than left
            // to fail test by test.
            if (!QTest::qWaitForWindowActive(window(), nimbrel::test::kStateWaitMs))
                qFatal("the window does not become active");
            // The units are set at creation, and the field binds to them; an empty string is the
            // no-suffix case.
            sheet = env.createInWindow(kSheet, {{QStringLiteral("units"), units}});
        }
        QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
        QQuickItem *item(const char *name) const { return env.findItem(QString::fromLatin1(name)); }
        int count(const char *name) const { return sheet->property(name).toInt(); }
        bool open()
        {
            QMetaObject::invokeMethod(sheet, "open");
            // Returns false if the sheet's opened property is not true within the wait, which each
            // test's QVERIFY turns into a failure.
            return QTest::qWaitFor([this] { return sheet->property("opened").toBool(); }, nimbrel::test::kStateWaitMs);
        }
        // Reads visible, not opened, so a sheet still closing counts as open until it is hidden.
        bool isOpen() const { return sheet->property("visible").toBool(); }
        QString fieldText() const { return item("floatingField")->property("text").toString(); }
        // The sheet's bottom edge against the window's.
        qreal bottomGap() const
        {
            // For example, a sheet at y 300 with height 200 in a 500-high window leaves a gap of
            // 0.
            const qreal bottom = sheet->property("y").toReal() + sheet->property("height").toReal();
            return window()->height() - bottom;
        }
    };

private slots:
    void enterConfirmsAndTheSheetStaysOpen()
    {
        Sheet s;
        QVERIFY(s.open());
        QTRY_VERIFY(s.item("floatingField")->hasActiveFocus());
        QCOMPARE(s.fieldText(), QStringLiteral("25.0"));

        type(s.window(), QStringLiteral("5"));
        // The cursor starts after the initial "25.0", so one "5" gives "25.05" and exactly one
        // change.
        QCOMPARE(s.sheet->property("lastText").toString(), QStringLiteral("25.05"));
        QCOMPARE(s.count("changes"), 1);

        QTest::keyClick(s.window(), Qt::Key_Return);
        QCOMPARE(s.count("confirms"), 1);
        // Return and the keypad Enter each confirm once; the button's clicked signal is the third
        // way.
        QTest::keyClick(s.window(), Qt::Key_Enter);
        QCOMPARE(s.count("confirms"), 2);
        QVERIFY(QMetaObject::invokeMethod(s.item("floatingConfirm"), "clicked"));
        QCOMPARE(s.count("confirms"), 3);
        QVERIFY2(s.isOpen(), "confirming is the caller's to close");
    }

    void anyTextCanBeTypedAndIsPassedWhole()
    {
        Sheet s;
        QVERIFY(s.open());
        QTRY_VERIFY(s.item("floatingField")->hasActiveFocus());
        // Ctrl+A selects the initial value so the typed text replaces it; ImhDigitsOnly is only a
        // hint and does not filter the minus, letters or exponent.
        QTest::keyClick(s.window(), Qt::Key_A, Qt::ControlModifier);
        type(s.window(), QStringLiteral("-1.5e3x"));
        QCOMPARE(s.sheet->property("lastText").toString(), QStringLiteral("-1.5e3x"));
        QCOMPARE(s.fieldText(), QStringLiteral("-1.5e3x"));
    }

    void cancelClosesTheSheetAndCallsNeither()
    {
        Sheet s;
        QVERIFY(s.open());
        QTRY_VERIFY(s.item("floatingField")->hasActiveFocus());
        type(s.window(), QStringLiteral("7"));
        QVERIFY(QMetaObject::invokeMethod(s.item("floatingCancel"), "clicked"));
        QTRY_VERIFY(!s.isOpen());
        QCOMPARE(s.count("confirms"), 0);
        // The edit before cancelling was still reported; cancel only withholds a confirm.
        QCOMPARE(s.count("changes"), 1);
        QCOMPARE(s.sheet->property("lastText").toString(), QStringLiteral("25.07"));

        // Shown again, the panel starts from its initial value.
        QVERIFY(s.open());
        // Reopening restores initialValue, not the last text typed.
        QCOMPARE(s.fieldText(), QStringLiteral("25.0"));
    }

    void unitsSuffix_data()
    {
        QTest::addColumn<QString>("units");
        QTest::newRow("metres") << "m";
        QTest::newRow("none") << "";
    }
    void unitsSuffix()
    {
        QFETCH(QString, units);
        Sheet s(units);
        QVERIFY(s.open());
        QQuickItem *suffix = s.item("floatingUnits");
        QCOMPARE(suffix->isVisible(), !units.isEmpty());
        if (units.isEmpty())
            return;
        QCOMPARE(suffix->property("text").toString(), units);
        // After the typed text, inside the field.
        QQuickItem *field = s.item("floatingField");
        // The padding must exceed the suffix's width so typed text does not run under it.
        QVERIFY(field->property("rightPadding").toReal() > suffix->width());
        // The suffix's own rectangle, mapped into field coordinates, must lie wholly inside the
        // field.
        const QRectF inField = suffix->mapRectToItem(field, QRectF(0, 0, suffix->width(), suffix->height()));
        QVERIFY(QRectF(0, 0, field->width(), field->height()).contains(inField));
    }

    void theButtonsSpeakTheInterfaceLanguage()
    {
        Sheet s;
        QVERIFY(s.open());
        QCOMPARE(s.item("floatingCancel")->property("text").toString(), QStringLiteral("取消"));
        QCOMPARE(s.item("floatingConfirm")->property("text").toString(), QStringLiteral("确定"));
    }

    void theSheetStaysBottomAligned()
    {
        Sheet s;
        QVERIFY(s.open());
        // A real height shows the sheet has been laid out before its gap is measured.
        QVERIFY(s.sheet->property("height").toReal() > 100);
        QCOMPARE(s.bottomGap(), 0.0);
        s.window()->resize(900, 500);
        // Waits for the resize itself to take before waiting for the sheet to follow.
        QTRY_COMPARE(s.window()->height(), 500);
        QTRY_COMPARE(s.bottomGap(), 0.0);
        s.window()->resize(1400, 900);
        QTRY_COMPARE(s.bottomGap(), 0.0);
        // Even in a 1400-wide window the sheet is no wider than 640.
        QVERIFY(s.sheet->property("width").toReal() <= 640);
    }
};

QTEST_MAIN(TestFloatingTextField)
#include "tst_floating_text_field.moc"
