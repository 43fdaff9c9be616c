#pragma once

#include "base_waypoint.h"
#include "observable.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// One card of a waypoint settings panel: a title, a control, and a description below it.
// What the control shows is read from the held item again whenever it changes, in place,
// so that a control the operator is dragging stays where it is. A plain card is an
// information card: its description is its content.
class WaypointSettingCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a settings panel makes its cards")
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)
    // "" for none.
    Q_PROPERTY(QString descriptionKey READ descriptionKey CONSTANT)
    // False while the card does not apply to the held item (it then takes no space).
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, shown, setShown, true)
    // What ArduPlane does instead, for a field it does not keep (the control is then
    // disabled); "" for a field it keeps.
    NIMBREL_OBSERVABLE_RO_P(OnChange, QString, aircraftNote, setAircraftNoteText)

public:
    enum class Kind { Info, Slider, Options };
    Q_ENUM(Kind)

    using Reader = std::function<double(const BaseWaypoint &)>;
    using Writer = std::function<void(double)>;
    using Condition = std::function<bool(const BaseWaypoint &)>;

    WaypointSettingCard(QString titleKey, QString descriptionKey, QObject *parent = nullptr);

    virtual Kind kind() const { return Kind::Info; }
    const QString &titleKey() const { return m_titleKey; }
    const QString &descriptionKey() const { return m_descriptionKey; }

    // The card applies only to items for which `condition` holds.
    void showWhen(Condition condition) { m_condition = std::move(condition); }
    void setAircraftNote(const QString &note) { setAircraftNoteText(note); }
    void refresh(const BaseWaypoint &waypoint);

protected:
    virtual void refreshControl(const BaseWaypoint &) {}

private:
    QString m_titleKey;
    QString m_descriptionKey;
    Condition m_condition;
};
