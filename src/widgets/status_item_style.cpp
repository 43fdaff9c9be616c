/*
 * Fills a StatusItemStyle for the integrated look from the current theme: fixed padding, weight
 * and colours, with sizes from the arguments or the form's defaults; a given font size sets the
 * label and one point more the value.
 */
#include "status_item_style.h"

#include "app_theme.h"

StatusItemStyle StatusItemStyle::integrated(bool vertical, std::optional<int> fontSize, std::optional<int> iconSize)
{
    const ThemeData &theme = AppTheme::colors();
    StatusItemStyle style;
    style.paddingLeft = style.paddingRight = 8;
    style.paddingTop = style.paddingBottom = 4;
    style.labelColor = theme.textSecondary;
    style.valueColor = theme.text;
    style.iconSize = iconSize.value_or(vertical ? 10 : 12);
    style.labelFontSize = fontSize.value_or(vertical ? 9 : 10);
    style.valueFontSize = fontSize ? *fontSize + 1 : (vertical ? 10 : 12);
    style.valueFontWeight = 500;
    return style;
}
