#pragma once

#include "altitude_settings.h"
#include "base_waypoint_edit_controller.h"
#include "option_setting.h"
#include "slider_setting.h"

#include <QList>
#include <QObject>
#include <QtNumeric>
#include <QtQml/qqmlregistration.h>
#include <cmath>
#include <optional>

// The settings panel of one kind: its cards in order, each editing one field of the held
// item through the kind's controller. Made once per controller (so once per kind); its
// cards follow every later change of the held item in place.
class BaseWaypointSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WaypointSettingsFactory makes the panels")
    Q_PROPERTY(BaseWaypointEditController *controller READ controller CONSTANT)
    Q_PROPERTY(QList<QObject *> cards READ cards CONSTANT)

public:
    // A child of `controller`: it goes with it.
    explicit BaseWaypointSettings(BaseWaypointEditController *controller);

    BaseWaypointEditController *controller() const { return m_controller; }
    const QList<QObject *> &cards() const { return m_cards; }

    // Builds the cards and shows the held item on them.
    void build();

protected:
    virtual QList<WaypointSettingCard *> buildSettingsWidgets() = 0;

    AltitudeSettings *buildAltitudeSettings();
    SliderSetting *buildSliderWithControls(const QString &titleKey, SliderSetting::Range range, const QString &unit,
                                           WaypointSettingCard::Reader reader, WaypointSettingCard::Writer writer,
                                           const QString &descriptionKey = {});
    // A choice whose texts all sit under `key`: the title, `key`.desc for the description,
    // and `key`.<choice> for each choice, which stands for its place in `choices` (0, 1, ...).
    OptionSetting *buildOptionSelector(const QString &key, std::initializer_list<const char *> choices,
                                       WaypointSettingCard::Reader reader, WaypointSettingCard::Writer writer);

    // Reads `getter` of a `Kind` item; NaN (or `nanAs`, where the panel shows a
    // substitute) for a NaN field and for an item of another kind.
    template <typename Kind>
    static WaypointSettingCard::Reader field(double (Kind::*getter)() const, std::optional<double> nanAs = {})
    {
        return [getter, nanAs](const BaseWaypoint &waypoint) {
            const auto *item = dynamic_cast<const Kind *>(&waypoint);
            const double value = item ? (item->*getter)() : qQNaN();
            return nanAs && std::isnan(value) ? *nanAs : value;
        };
    }
    // Writes through `update` of the kind's controller.
    template <typename Controller>
    WaypointSettingCard::Writer write(void (Controller::*update)(double)) const
    {
        return [controller = m_controller, update](double value) {
            if (auto *kind = dynamic_cast<Controller *>(controller))
                (kind->*update)(value);
        };
    }

private:
    void refresh();

    BaseWaypointEditController *const m_controller;
    QList<QObject *> m_cards;
    QList<WaypointSettingCard *> m_typedCards;
};
