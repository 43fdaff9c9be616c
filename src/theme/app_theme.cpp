/*
 * Builds the light and dark ThemeData tables, the shared attitude-ball palette and the track-line
 * colours, each once on first use in a function-local static whose reference stays valid for the
 * rest of the program. AppTheme is a process-wide singleton handed to QML under C++ ownership, and
 * current() picks the dark or light table from m_dark. m_dark starts from systemPrefersDark() and
 * is recomputed whenever the application object receives a palette change. setDark emits
 * themeChanged only when the choice flips, so bindings on current re-read every colour at once.
 */
#include "app_theme.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <cmath>

namespace {

// Reads the value as 0xAARRGGBB with alpha in the top byte, so 0x1A000000 is black at alpha 26 and
// every 0xFF... value is opaque.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// The read-out icons are the same in both themes; the modes' colours are brighter on the
// dark one.
StatusAccents statusAccents(bool dark, const ThemeData &t)
{
    // Reads t.primary and t.secondary, so callers pass t only after those are assigned. In the
    // light theme stabilize and loiter share primary and return takes secondary, while auto and
    // guided take a fixed colour per theme.
    StatusAccents a;
    a.distance = argb(0xFF9C27B0);
    a.totalDistance = argb(0xFF673AB7);
    a.throttle = argb(0xFFFF9800);
    a.windDirection = argb(0xFF00BCD4);
    a.windSpeed = argb(0xFF607D8B);
    a.verticalSpeed = argb(0xFF009688);
    a.heading = argb(0xFF3F51B5);
    a.pitch = argb(0xFFFF5722);
    a.roll = argb(0xFF9C27B0);
    a.modeStabilize = dark ? argb(0xFF03A9F4) : t.primary;
    a.modeLoiter = dark ? argb(0xFF8BC34A) : t.primary;
    a.modeReturn = dark ? argb(0xFFFFC107) : t.secondary;
    a.modeAuto = argb(dark ? 0xFFE040FB : 0xFF7B1FA2);
    a.modeGuided = argb(dark ? 0xFF8C9EFF : 0xFF3949AB);
    return a;
}

QGradientStops stops(std::initializer_list<std::pair<double, QRgb>> list)
{
    // Keeps the pairs in the order given. Each pair is a position from 0 to 1 along the gradient
    // and an ARGB colour, so {0.75, ...} places that colour three quarters of the way along.
    QGradientStops result;
    for (const auto &[at, colour] : list)
        result.append({at, argb(colour)});
    return result;
}

const AttitudeBallPalette &attitudeBallPalette()
{
    // Built once on the first call, and static initialisation is thread-safe; both themes copy
    // this same value into attitudeBall.
    static const AttitudeBallPalette palette = [] {
        AttitudeBallPalette b;
        b.sphere = stops({{0, 0xFF202836}, {0.75, 0xFF19202E}, {1, 0xFF111722}});
        b.sphereHighlight = stops({{0, 0x20FFFFFF}, {0.3, 0x10FFFFFF}, {0.6, 0x05FFFFFF}, {1, 0x00FFFFFF}});
        b.ringSweep = stops({{0, 0x70A0C0FF}, {0.5, 0x906080C0}, {1, 0x70A0C0FF}});
        b.centreRim = stops({{0, 0xD0FFFFFF}, {0.7, 0x80FFFFFF}, {1, 0x60FFFFFF}});
        b.sky = stops({{0, 0xFF0A1A45}, {0.3, 0xFF1A3A80}, {0.6, 0xFF3060B0}, {1, 0xFF5090E0}});
        b.ground = stops({{0, 0xFF7A6030}, {0.4, 0xFF5A4520}, {0.7, 0xFF403015}, {1, 0xFF302010}});
        b.planeFill = stops({{0, 0xFFFFC864}, {1, 0xFFFF9632}});
        b.spoke = argb(0x40FFFFFF);
        b.centreGlow = argb(0x20FFFFFF);
        b.centreDisc = argb(0x40000000);
        b.centreLabel = argb(0xFFFFFFFF);
        b.textShadow = argb(0x80000000);
        b.northTick = argb(0xE0FF6060);
        b.majorTick = argb(0xC0FFFFFF);
        b.minorTick = argb(0x80FFFFFF);
        b.tickGlow = argb(0x40FFFFFF);
        b.roseNorth = argb(0xF0FF6060);
        b.roseEast = argb(0xF0FFA040);
        b.roseSouth = argb(0xF060C0FF);
        b.roseWest = argb(0xF080FF90);
        b.roseNumber = argb(0xD0FFFFFF);
        b.horizonLine = argb(0xE0FFFFFF);
        b.horizonGlow = argb(0x50FFFFFF);
        b.scaleLine = argb(0xE0FFFFFF);
        b.scaleMark = argb(0xB0FFFFFF);
        b.planeGlow = argb(0x4DFFFFFF);
        b.planeOutline = argb(0xCCFFFFFF);
        b.mask = argb(0xFFFFFFFF);
        return b;
    }();
    return palette;
}

} // namespace

const ThemeData &AppTheme::lightTheme()
{
    // Filled once on the first call. Fields not assigned here, such as chevron, scrim or
    // darkPanel, keep ThemeData's member defaults. Derived fields read ones set above them, so the
    // order of the assignments matters.
    static const ThemeData theme = [] {
        ThemeData t;
        t.dark = false;
        t.seed = argb(0xFF2196F3);
        // Text and fills under white text take darker tones of the blues and red, for 4.5:1.
        t.primary = argb(0xFF1565C0);
        t.onPrimary = argb(0xFFFFFFFF);
        t.secondary = argb(0xFF0D47A1);
        t.onSecondary = argb(0xFFFFFFFF);
        t.tertiary = argb(0xFF1565C0);
        t.error = argb(0xFFC62828);
        t.warning = argb(0xFFB45309); // a dark amber: orange itself is not legible on white
        t.surface = argb(0xFFFFFFFF);
        t.onSurface = argb(0xFF212121);
        t.surfaceContainerHighest = argb(0xFFE0E2E8);
        t.background = argb(0xFFF5F9FC);
        t.appBarBackground = argb(0xFFFFFFFF);
        t.appBarForeground = argb(0xFF212121);
        t.appBarElevation = 0.5;
        t.card = argb(0xFFFFFFFF);
        t.cardShadow = argb(0x1A000000);
        t.cardBorder = QColor(Qt::transparent);
        t.cardBorderWidth = 0;
        t.cardElevation = 0.5;
        t.filledButtonText = argb(0xFFFFFFFF);
        t.inputFill = argb(0xFFF5F9FC);
        t.inputBorder = argb(0xFFE1E8ED);
        t.inputBorderWidth = 1;
        t.inputLabel = argb(0xFF616161);
        t.inputHint = argb(0xFF6B6B6B);
        t.divider = argb(0xFFEEF2F7);
        // withAlpha10 replaces primary's alpha with 26 (255 x 10 / 100 = 25.5, rounded half up)
        // and keeps its RGB.
        t.chip = withAlpha10(t.primary);
        t.chipLabel = argb(0xFF212121);
        t.fabIcon = argb(0xFFFFFFFF);
        t.snackBar = argb(0xFF212121);
        t.snackBarText = argb(0xFFFFFFFF);
        t.progressTrack = withAlpha20(t.primary);
        t.text = argb(0xFF212121);
        t.textSecondary = argb(0xFF6B6B6B);
        t.fcDescription = t.textSecondary;
        t.infoAccent = t.primary;
        t.fcAccent = argb(0xFF0277BD);
        t.errorContainer = argb(0xFFFFDAD6);
        t.onErrorContainer = argb(0xFF410002);
        t.outline = argb(0xFF73777F);
        t.onSurfaceVariant = argb(0xFF43474E);
        t.busyIndicator = argb(0xFF039BE5);
        t.unitChip = withAlpha10(t.tertiary);
        t.unitChipLabel = t.tertiary;
        t.choiceBorder = withAlpha30(argb(0xFFE1E8ED));
        t.choiceCheck = argb(0xFFFFFFFF);
        t.swatchBorder = argb(0x1F000000);
        t.swatchShadow = argb(0x29000000);
        t.surfaceVariant = argb(0xFFDEE3EB);
        t.good = t.primary;
        t.critical = argb(0xFFC62828);
        t.success = argb(0xFF2E7D32);
        t.severe = argb(0xFFBF360C);
        t.info = argb(0xFF1565C0);
        t.overlayPanel = argb(0xF5FFFFFF); // nearly opaque: the map under it may be dark imagery
        // Comes after primary and secondary are set, because statusAccents reads them from t.
        t.status = statusAccents(false, t);
        t.attitudeBall = attitudeBallPalette();
        return t;
    }();
    return theme;
}

const ThemeData &AppTheme::darkTheme()
{
    // Unlike the light table, infoAccent and fcAccent are not assigned here, so they keep
    // ThemeData's member defaults.
    static const ThemeData theme = [] {
        ThemeData t;
        t.dark = true;
        t.seed = argb(0xFF2196F3);
        t.primary = argb(0xFF42A5F5);
        t.onPrimary = argb(0xFF000000);
        t.secondary = argb(0xFF90CAF9);
        t.onSecondary = argb(0xFF000000);
        t.tertiary = argb(0xFFD6BEE4); // generated from the seed
        t.error = argb(0xFFE57373); // the light red stays legible on the dark cards
        t.warning = argb(0xFFFFC107);
        t.surface = argb(0xFF1E1E1E);
        t.onSurface = argb(0xFFE0E0E0);
        t.surfaceContainerHighest = argb(0xFF36383C);
        t.background = argb(0xFF121212);
        t.appBarBackground = argb(0xFF1E1E1E);
        t.appBarForeground = argb(0xFFE0E0E0);
        t.appBarElevation = 0;
        t.card = argb(0xFF252525);
        t.cardShadow = argb(0xFF000000);
        t.cardBorder = argb(0xFF393939);
        t.cardBorderWidth = 0.5;
        t.cardElevation = 1;
        t.filledButtonText = argb(0xFF000000);
        t.inputFill = argb(0xFF2A2A2A);
        t.inputBorder = argb(0xFF393939);
        t.inputBorderWidth = 0.5;
        t.inputLabel = argb(0xFFBDBDBD);
        t.inputHint = argb(0xFF9E9E9E);
        t.divider = argb(0xFF353535);
        // 20 percent gives alpha 51 (255 x 0.2 exactly), where the light theme's chip uses 26.
        t.chip = withAlpha20(t.primary);
        t.chipLabel = argb(0xFFE0E0E0);
        t.fabIcon = argb(0xFF000000);
        t.snackBar = argb(0xFF333333);
        t.snackBarText = argb(0xFFE0E0E0);
        t.progressTrack = withAlpha20(t.primary);
        t.text = argb(0xFFE0E0E0);
        t.textSecondary = argb(0xFFBDBDBD);
        t.fcDescription = t.textSecondary; // 0xFF757575 is too dark on the dark cards
        t.errorContainer = argb(0xFF93000A);
        t.onErrorContainer = argb(0xFFFFDAD6);
        t.outline = argb(0xFF8D9199);
        t.onSurfaceVariant = argb(0xFFC3C7CF);
        t.busyIndicator = argb(0xFF039BE5);
        t.unitChip = withAlpha20(t.secondary);
        t.unitChipLabel = t.secondary;
        t.choiceBorder = withAlpha30(argb(0xFFE1E8ED));
        t.choiceCheck = argb(0xFFFFFFFF);
        t.swatchBorder = argb(0x3DFFFFFF);
        t.swatchShadow = argb(0x66000000);
        t.surfaceVariant = argb(0xFF42474E);
        t.good = argb(0xFF8BC34A);
        t.critical = argb(0xFFE57373);
        t.success = argb(0xFF4CAF50);
        t.severe = argb(0xFFFF9800);
        t.info = argb(0xFF42A5F5);
        t.overlayPanel = argb(0xE0000000); // nearly opaque: the map under it may be white
        t.status = statusAccents(true, t);
        t.attitudeBall = attitudeBallPalette();
        return t;
    }();
    return theme;
}

const QList<QColor> &AppTheme::trackLinePalette()
{
    // Eighteen opaque entries, built once; their order is the index that trackLinePaletteIndex
    // reports.
    static const QList<QColor> palette = [] {
        QList<QColor> colors;
        for (const QRgb value : {0xFF2196F3, 0xFFF44336, 0xFF4CAF50, 0xFFFF9800, 0xFF9C27B0, 0xFF795548, 0xFF1976D2,
                                 0xFFD32F2F, 0xFF388E3C, 0xFFF57C00, 0xFF7B1FA2, 0xFF5D4037, 0xFF64B5F6, 0xFFE57373,
                                 0xFF81C784, 0xFFFFB74D, 0xFFBA68C8, 0xFFA1887F})
            colors << argb(value);
        return colors;
    }();
    return palette;
}

int AppTheme::trackLinePaletteIndex(const QColor &color)
{
    const QList<QColor> &palette = trackLinePalette();
    // Compares all 32 ARGB bits, so the same hue at another alpha gives -1; the first equal entry
    // wins.
    for (qsizetype i = 0; i < palette.size(); ++i)
        if (palette.at(i).rgba() == color.rgba())
            return int(i);
    return -1;
}

QColor AppTheme::withAlpha(QColor color, double percent)
{
    // percent is not clamped; within 0 to 100 the alpha stays within 0 to 255, e.g. 50 gives
    // floor(127.5 + 0.5) = 128 and 100 gives 255.
    color.setAlpha(int(std::floor(255.0 * percent / 100.0 + 0.5)));
    return color;
}

AppTheme::AppTheme() : m_dark(systemPrefersDark())
{
    // Watching the application object lets eventFilter see palette changes. If no application
    // exists yet, no filter is installed, and the theme keeps its first value until setDark is
    // called.
    if (auto *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

AppTheme *AppTheme::instance()
{
    // Created on the first call and never deleted. The constructor is private, so every caller,
    // QML included, shares this object.
    static AppTheme *theme = new AppTheme;
    return theme;
}

AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *)
{
    // A QML engine takes ownership of a singleton returned from create unless C++ ownership is
    // set. Every engine receives the same instance.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void AppTheme::setDark(bool dark)
{
    // An unchanged value emits nothing, so repeated palette events cause no rebinding.
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit themeChanged();
}

bool AppTheme::systemPrefersDark()
{
    // Only the exact lower-case values override; any other value falls through to the system
    // checks.
    const QByteArray forced = qgetenv("NIMBREL_THEME");
    if (forced == "dark")
        return true;
    if (forced == "light")
        return false;
    // A GTK theme variant such as Adwaita:dark matches in any letter case.
    if (qgetenv("GTK_THEME").toLower().contains(":dark"))
        return true;
    // Without a GUI application there is no palette to read, so light is assumed.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // Lightness runs from 0 to 255, so a window colour below the midpoint, such as 0x1E1E1E with
    // lightness 30, counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool AppTheme::eventFilter(QObject *watched, QEvent *event)
{
    // Re-runs the whole decision, so an environment override still wins over a palette change.
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
        setDark(systemPrefersDark());
    // The base filter returns false, so the event still reaches the application.
    return QObject::eventFilter(watched, event);
}
