#pragma once

#include <QColor>
#include <QString>
#include <optional>

// One read-out of the status bar, built afresh at every rendering. `key` names the item
// (and is its identity in the view); an empty unit is no unit.
struct StatusItemData
{
    QString key;
    QString icon;
    QString label;
    QString value;
    QString unit;
    QColor iconColor;
    std::optional<QColor> valueColor; // none: the style's value colour
    bool tappable = false;            // the bar opens a selector for it

    bool operator==(const StatusItemData &) const = default;
};
