#include "status_item_style.h"

#include "app_theme.h"

StatusItemStyle StatusItemStyle::integrated(bool vertical, std::optional<int> fontSize, std::optional<int> iconSize)
{
    const bool light = !AppTheme::instance()->dark();
    StatusItemStyle style;
    style.paddingLeft = style.paddingRight = 8;
    style.paddingTop = style.paddingBottom = 4;
    style.labelColor = QColor::fromRgba(light ? 0xFF757575 : 0xFFBDBDBD);
    style.valueColor = QColor::fromRgba(light ? 0xFF212121 : 0xFFE0E0E0);
    style.iconSize = iconSize.value_or(vertical ? 10 : 12);
    style.labelFontSize = fontSize.value_or(vertical ? 9 : 10);
    style.valueFontSize = fontSize ? *fontSize + 1 : (vertical ? 10 : 12);
    style.valueFontWeight = 500;
    return style;
}
