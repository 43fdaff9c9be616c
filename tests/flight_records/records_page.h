#pragma once

#include "flight_records_controller.h"
#include "recorder_rig.h"
#include "router.h"
#include "state_wait.h"
#include "ui_util.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

// The record list page in the real window, over a store that the recorder of a
// RecorderRig writes. Flights are stored first; open() then starts the window on the page.
struct RecordsPage
{
    RecorderRig rig;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};

    explicit RecordsPage(RecorderRig::Start when = RecorderRig::Start::now) : rig(when) {}

    void open(const QString &locale = QStringLiteral("en_US"))
    {
        rig.env.startWindow(QStringLiteral("/flight_records"));
        rig.env.useLocale(locale);
        QVERIFY(QTest::qWaitForWindowExposed(window(), nimbrel::test::kStateWaitMs));
    }

    // `count` flights of a minute each, an hour apart, stored behind the recorder's back;
    // "flight 0" is the oldest. Their statistics: `metres` flown, 100 + i m high.
    void storeFlights(int count, int first = 0, double metres = 1000)
    {
        for (int i = first; i < first + count; ++i) {
            const QString id = QStringLiteral("flight %1").arg(i);
            const QDateTime start = rig.now.addSecs(3600 * i);
            QVERIFY(rig.database->createFlightRecord(id, start));
            rig.database->updateFlightMetadata(id, start.addSecs(60), 60, 100 + i, 50, metres);
        }
        QVERIFY(rig.database->flush());
    }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(rig.env.window()); }
    FlightRecordsController *controller() const { return nimbrel::Registry::find<FlightRecordsController>(); }
    QQuickItem *list() const { return rig.env.findItem(QStringLiteral("recordList")); }
    int cardCount() const { return list()->property("count").toInt(); }
    bool shows(const QString &name) const
    {
        QQuickItem *item = rig.env.findItem(name);
        return item && item->isVisible();
    }

    bool dialogShown() const
    {
        QObject *dialog = rig.env.findObject(QStringLiteral("deleteDialog"));
        return dialog && dialog->property("visible").toBool();
    }

    // The card at `row` once the list has made it (scrolled into view).
    QQuickItem *card(int row) const
    {
        QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = rig.env.findItem(QStringLiteral("recordCard_%1").arg(row))); },
                              nimbrel::test::kStateWaitMs);
        return found;
    }
    // The text of the item named `name` within the card at `row`.
    QString cardText(int row, const QString &name) const
    {
        QQuickItem *at = card(row);
        auto *item = at ? at->findChild<QQuickItem *>(name) : nullptr;
        return item ? item->property("text").toString() : QString();
    }
    // The value under the label of one of the card's four statistics.
    QString cardValue(int row, const QString &info) const
    {
        QQuickItem *at = card(row);
        auto *item = at ? at->findChild<QQuickItem *>(info) : nullptr;
        auto *value = item ? item->findChild<QQuickItem *>(QStringLiteral("infoValue")) : nullptr;
        return value ? value->property("text").toString() : QString();
    }
    QQuickItem *cardPart(int row, const QString &name) const
    {
        QQuickItem *at = card(row);
        return at ? at->findChild<QQuickItem *>(name) : nullptr;
    }

    // The footer at the end of the list: the load-more button or the no-more text.
    QQuickItem *footer(const QString &name) const
    {
        QMetaObject::invokeMethod(list(), "positionViewAtEnd");
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = rig.env.findItem(name)); }, nimbrel::test::kStateWaitMs);
        return found;
    }

    void click(QQuickItem *item) const
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QStringList toastMessages() const
    {
        QStringList messages;
        for (const QList<QVariant> &toast : toasts)
            messages << toast.at(2).toString();
        return messages;
    }
};
