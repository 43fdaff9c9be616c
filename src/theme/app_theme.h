#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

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
    static constexpr int appBarTitleSize = 18;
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

public:
    static AppTheme *instance();
    static AppTheme *create(QQmlEngine *, QJSEngine *);

    static const ThemeData &lightTheme();
    static const ThemeData &darkTheme();

    // The colour with its alpha replaced (not multiplied) by 255 x percent, rounded half up.
    static QColor withAlpha(QColor color, int percent);
    static QColor withAlpha05(QColor c) { return withAlpha(c, 5); }
    static QColor withAlpha10(QColor c) { return withAlpha(c, 10); }
    static QColor withAlpha20(QColor c) { return withAlpha(c, 20); }
    static QColor withAlpha30(QColor c) { return withAlpha(c, 30); }
    static QColor withAlpha50(QColor c) { return withAlpha(c, 50); }
    static QColor withAlpha70(QColor c) { return withAlpha(c, 70); }
    static QColor withAlpha80(QColor c) { return withAlpha(c, 80); }
    static QColor withAlpha90(QColor c) { return withAlpha(c, 90); }
    Q_INVOKABLE QColor alpha(const QColor &color, int percent) const { return withAlpha(color, percent); }

    bool dark() const { return m_dark; }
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
