#pragma once

#include <QColor>
#include <QObject>
#include <optional>

// The sizes and colours of a status tile. The status bar uses the integrated look only:
// no box, colours of the current light or dark theme.
struct StatusItemStyle
{
    Q_GADGET
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor CONSTANT)
    Q_PROPERTY(QColor borderColor MEMBER borderColor CONSTANT)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(double borderRadius MEMBER borderRadius CONSTANT)
    Q_PROPERTY(double paddingLeft MEMBER paddingLeft CONSTANT)
    Q_PROPERTY(double paddingTop MEMBER paddingTop CONSTANT)
    Q_PROPERTY(double paddingRight MEMBER paddingRight CONSTANT)
    Q_PROPERTY(double paddingBottom MEMBER paddingBottom CONSTANT)
    Q_PROPERTY(double margin MEMBER margin CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(QColor labelColor MEMBER labelColor CONSTANT)
    Q_PROPERTY(QColor valueColor MEMBER valueColor CONSTANT)
    Q_PROPERTY(int iconSize MEMBER iconSize CONSTANT)
    Q_PROPERTY(int labelFontSize MEMBER labelFontSize CONSTANT)
    Q_PROPERTY(int valueFontSize MEMBER valueFontSize CONSTANT)
    Q_PROPERTY(int valueFontWeight MEMBER valueFontWeight CONSTANT)

public:
    QColor backgroundColor = Qt::transparent;
    QColor borderColor = Qt::transparent;
    double borderWidth = 0; // a border only when above 0
    double borderRadius = 0;
    double paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    double margin = 0;
    double width = 0; // 0: the content's natural width
    QColor labelColor;
    QColor valueColor; // for tiles without a value colour of their own
    int iconSize = 12;
    int labelFontSize = 10;
    int valueFontSize = 12;
    int valueFontWeight = 500;

    // The look that blends into the status bar, for the theme in use now.
    static StatusItemStyle integrated(bool vertical, std::optional<int> fontSize = {},
                                      std::optional<int> iconSize = {});

    bool operator==(const StatusItemStyle &) const = default;
};
