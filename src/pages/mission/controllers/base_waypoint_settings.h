#pragma once

#include "base_waypoint_edit_controller.h"
#include "option_setting.h"
#include "slider_setting.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The settings panel of the held item's kind, built from its row of WaypointKinds: the
// altitude card for a kind with a position, then one card per field in the row's order,
// each editing its field through the controller. Made once per controller (so once per
// kind); its cards follow every later change of the held item in place.
class BaseWaypointSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the waypoint editor makes the panels")
    Q_PROPERTY(BaseWaypointEditController *controller READ controller CONSTANT)
    Q_PROPERTY(QList<QObject *> cards READ cards CONSTANT)

public:
    // 0 to 20000 m above home in steps of 0.5 m.
    static constexpr SliderSetting::Range altitudeRange{0, 20000, 40000};

    // A child of `controller`: it goes with it. The cards show the held item at once.
    explicit BaseWaypointSettings(BaseWaypointEditController *controller);

    BaseWaypointEditController *controller() const { return m_controller; }
    const QList<QObject *> &cards() const { return m_cards; }

private:
    WaypointSettingCard *buildCard(const WaypointKindField &field);
    SliderSetting *buildAltitudeCard();
    // The line a field ArduPlane does not keep shows, its parameter's value put in.
    QString aircraftNote(const WaypointKindField &field) const;
    void refresh();
    void refreshNotes();

    BaseWaypointEditController *const m_controller;
    QList<QObject *> m_cards;
    QList<std::pair<WaypointSettingCard *, const WaypointKindField *>> m_typedCards;
};
