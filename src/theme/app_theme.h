#pragma once

#include "attitude_ball_palette.h"
#include "type_scale.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The status bar's accents: a read-out's icon colour, and a flight mode's colour by the
// kind of mode (landing modes take the critical colour, the others the primary colour).
struct StatusAccents
{
    QColor distance, totalDistance, throttle, windDirection, windSpeed, verticalSpeed, heading, pitch, roll;
    QColor modeStabilize, modeLoiter, modeReturn, modeAuto, modeGuided;
};

// The colours and shapes of one theme; views read them through AppTheme.current.
struct ThemeData
{
    Q_GADGET
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
    Q_PROPERTY(QColor seed MEMBER seed CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor tertiary MEMBER tertiary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor appBarBackground MEMBER appBarBackground CONSTANT)
    Q_PROPERTY(QColor appBarForeground MEMBER appBarForeground CONSTANT)
    Q_PROPERTY(double appBarElevation MEMBER appBarElevation CONSTANT)
    Q_PROPERTY(QColor card MEMBER card CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER cardShadow CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER cardBorder CONSTANT)
    Q_PROPERTY(double cardBorderWidth MEMBER cardBorderWidth CONSTANT)
    Q_PROPERTY(double cardElevation MEMBER cardElevation CONSTANT)
    Q_PROPERTY(QColor filledButtonText MEMBER filledButtonText CONSTANT)
    Q_PROPERTY(QColor inputFill MEMBER inputFill CONSTANT)
    Q_PROPERTY(QColor inputBorder MEMBER inputBorder CONSTANT)
    Q_PROPERTY(double inputBorderWidth MEMBER inputBorderWidth CONSTANT)
    Q_PROPERTY(QColor inputLabel MEMBER inputLabel CONSTANT)
    Q_PROPERTY(QColor inputHint MEMBER inputHint CONSTANT)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    Q_PROPERTY(QColor chip MEMBER chip CONSTANT)
    Q_PROPERTY(QColor chipLabel MEMBER chipLabel CONSTANT)
    Q_PROPERTY(QColor fabIcon MEMBER fabIcon CONSTANT)
    Q_PROPERTY(QColor snackBar MEMBER snackBar CONSTANT)
    Q_PROPERTY(QColor snackBarText MEMBER snackBarText CONSTANT)
    Q_PROPERTY(QColor progressTrack MEMBER progressTrack CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer CONSTANT)
    Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant CONSTANT)
    // The settings pages (a darker blue in the light theme): the information blue of the About
    // page's icons and links and of the hub's link badge, and the chevron of a link row.
    Q_PROPERTY(QColor infoAccent MEMBER infoAccent CONSTANT)
    Q_PROPERTY(QColor chevron MEMBER chevron CONSTANT)
    Q_PROPERTY(QColor busyIndicator MEMBER busyIndicator CONSTANT)
    Q_PROPERTY(QColor unitChip MEMBER unitChip CONSTANT)
    Q_PROPERTY(QColor unitChipLabel MEMBER unitChipLabel CONSTANT)
    Q_PROPERTY(QColor choiceBorder MEMBER choiceBorder CONSTANT)
    Q_PROPERTY(QColor choiceCheck MEMBER choiceCheck CONSTANT)
    // The interface and voice settings pages: the track-colour swatches' border and shadow,
    // and the surface-variant colour under the threshold box.
    Q_PROPERTY(QColor swatchBorder MEMBER swatchBorder CONSTANT)
    Q_PROPERTY(QColor swatchShadow MEMBER swatchShadow CONSTANT)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant CONSTANT)
    // The flight-controller settings screen: the accent of its tab items, fields and busy
    // indicators (a darker blue in the light theme), and the grey of a setting's description.
    Q_PROPERTY(QColor fcAccent MEMBER fcAccent CONSTANT)
    Q_PROPERTY(QColor fcDescription MEMBER fcDescription CONSTANT)
    // Readings and alerts (the warning colour above among them): a reading in good order,
    // one to act on (critical), a success (armed, healthy, done), an error the aircraft
    // reports (severe) and plain information. Warning, critical and severe are legible,
    // at least 4.5:1, on the surface, card and background colours.
    Q_PROPERTY(QColor good MEMBER good CONSTANT)
    Q_PROPERTY(QColor critical MEMBER critical CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor severe MEMBER severe CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)
    // Overlays: the dimming behind a modal dialog, the bases of shadows and of light tints
    // (drawn at a given alpha), the neutral grey of idle tiles and borders, the panel over
    // the map (the status panel follows the theme, the progress card is always dark) and
    // what is drawn on dark panels and on the video, the map's own backgrounds, and the
    // time chip of a status text.
    Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT)
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT)
    Q_PROPERTY(QColor highlight MEMBER highlight CONSTANT)
    Q_PROPERTY(QColor neutral MEMBER neutral CONSTANT)
    Q_PROPERTY(QColor textDisabled MEMBER textDisabled CONSTANT)
    Q_PROPERTY(QColor overlayPanel MEMBER overlayPanel CONSTANT)
    Q_PROPERTY(QColor darkPanel MEMBER darkPanel CONSTANT)
    Q_PROPERTY(QColor onDark MEMBER onDark CONSTANT)
    Q_PROPERTY(QColor videoBackdrop MEMBER videoBackdrop CONSTANT)
    Q_PROPERTY(QColor mapBackdrop MEMBER mapBackdrop CONSTANT)
    Q_PROPERTY(QColor mapBackground MEMBER mapBackground CONSTANT)
    Q_PROPERTY(QColor timeChip MEMBER timeChip CONSTANT)
    Q_PROPERTY(QColor timeChipText MEMBER timeChipText CONSTANT)

public:
    bool dark = false;
    QColor seed, primary, onPrimary, secondary, onSecondary, tertiary, error, warning, surface, onSurface,
        surfaceContainerHighest, background, appBarBackground, appBarForeground;
    double appBarElevation = 0;
    QColor card, cardShadow, cardBorder;
    double cardBorderWidth = 0, cardElevation = 0;
    QColor filledButtonText, inputFill, inputBorder;
    double inputBorderWidth = 1;
    QColor inputLabel, inputHint, divider, chip, chipLabel, fabIcon, snackBar, snackBarText, progressTrack,
        text, textSecondary;
    // Material's roles for refusals (error container), quiet borders (outline) and the
    // less prominent text and icons on a surface (on-surface variant).
    QColor errorContainer, onErrorContainer, outline, onSurfaceVariant;
    // A page's busy indicator while it waits for the aircraft (light blue), and the
    // accent chip that names a value's unit beside the value's own chip. The grids of
    // choices (named values, bits): a cell's light border, and the check mark on the
    // badge of a chosen cell.
    QColor busyIndicator, unitChip, unitChipLabel, choiceBorder, choiceCheck;

    QColor infoAccent = QColor::fromRgba(0xFF2196F3);
    QColor chevron = QColor::fromRgba(0xFF757575);
    QColor swatchBorder, swatchShadow, surfaceVariant;

    QColor fcAccent = QColor::fromRgba(0xFF039BE5);
    QColor fcDescription;

    QColor good, critical, success, severe, info;
    QColor scrim = QColor::fromRgba(0x8A000000);
    QColor shadow = QColor::fromRgba(0xFF000000);
    QColor highlight = QColor::fromRgba(0xFFFFFFFF);
    QColor neutral = QColor::fromRgba(0xFF9E9E9E);
    QColor textDisabled = QColor::fromRgba(0xFFBDBDBD);
    QColor overlayPanel;
    QColor darkPanel = QColor::fromRgba(0xD9121212);
    QColor onDark = QColor::fromRgba(0xFFFFFFFF);
    QColor videoBackdrop = QColor::fromRgba(0xFF000000);
    QColor mapBackdrop = QColor::fromRgba(0xFFFFFFFF);
    QColor mapBackground = QColor::fromRgba(0xFFE0E0E0);
    QColor timeChip = QColor::fromRgba(0xFFEEEEEE);
    QColor timeChipText = QColor::fromRgba(0xFF616161);
    StatusAccents status;
    AttitudeBallPalette attitudeBall;

    // Shared shapes of both themes, in logical pixels.
    static constexpr int cardRadius = 12;
    static constexpr int cardMarginH = 16;
    static constexpr int cardMarginV = 8;
    static constexpr int buttonRadius = 8;
    static constexpr int buttonPaddingH = 24;
    static constexpr int buttonPaddingV = 14;
    static constexpr int inputRadius = 8;
    static constexpr int inputPadding = 16;
    static constexpr double inputFocusedBorderWidth = 1.5;
    static constexpr int fabRadius = 16;
    static constexpr int snackBarRadius = 8;
};

// The light and dark themes and the colour helpers. The theme in use follows the
// system's light or dark setting (NIMBREL_THEME=light|dark overrides it).
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
    Q_PROPERTY(ThemeData current READ current NOTIFY themeChanged)
    Q_PROPERTY(QList<QColor> trackLinePalette READ trackLinePalette CONSTANT)
    Q_PROPERTY(TypeScale type READ type CONSTANT)

public:
    static AppTheme *instance();
    // The current theme's colours, for C++ that picks one.
    static const ThemeData &colors() { return instance()->current(); }
    static AppTheme *create(QQmlEngine *, QJSEngine *);

    static const ThemeData &lightTheme();
    static const ThemeData &darkTheme();

    // The colour with its alpha replaced (not multiplied) by 255 x percent, rounded half up.
    static QColor withAlpha(QColor color, double percent);
    static QColor withAlpha05(QColor c) { return withAlpha(c, 5); }
    static QColor withAlpha10(QColor c) { return withAlpha(c, 10); }
    static QColor withAlpha20(QColor c) { return withAlpha(c, 20); }
    static QColor withAlpha30(QColor c) { return withAlpha(c, 30); }
    static QColor withAlpha50(QColor c) { return withAlpha(c, 50); }
    static QColor withAlpha70(QColor c) { return withAlpha(c, 70); }
    static QColor withAlpha80(QColor c) { return withAlpha(c, 80); }
    static QColor withAlpha90(QColor c) { return withAlpha(c, 90); }
    Q_INVOKABLE QColor alpha(const QColor &color, double percent) const { return withAlpha(color, percent); }

    // The eighteen track-line colours offered, in the order shown (Material blue, red,
    // green, orange, purple and brown at 500, 700 and 300), the same in both themes.
    static const QList<QColor> &trackLinePalette();
    // The palette position of a colour equal in all 32 bits, else -1.
    Q_INVOKABLE static int trackLinePaletteIndex(const QColor &color);

    bool dark() const { return m_dark; }
    TypeScale type() const { return {}; }
    const ThemeData &current() const { return m_dark ? darkTheme() : lightTheme(); }
    void setDark(bool dark);

signals:
    void themeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppTheme();
    static bool systemPrefersDark();

    bool m_dark = false;
};
