/*
 * Checks the two themes and the start-up sequence: fixed colour values, the alpha helper, a
 * contrast of at least 4.5:1 for every text over each ground it is drawn on, and which first route
 * and critical messages start-up yields. The contrast rows are composited by the anonymous helpers
 * before the test only computes a ratio. A message handler installed in init and removed in
 * cleanup gathers the critical messages of one category into logged, so each start-up test counts
 * exactly what it reported.
 */
#include "app_theme.h"
#include "startup.h"
#include "storage_util.h"
#include "test_environment.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor &colour)
{
    // Linearises one channel in 0..1: small values scale linearly and the rest follow the 2.4
    // power curve, so 0.5 becomes about 0.214 before the weighted sum.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // Lighter over darker, so argument order does not matter; the 0.05 offsets keep the ratio
    // finite and bound it between 1 for equal colours and 21 for black on white (1.05 / 0.05).
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour seen when `colour` is drawn over the opaque `ground`.
QColor over(const QColor &colour, const QColor &ground)
{
    // Source-over blend with the colour's own alpha: black at alpha 0.5 over white gives 0.5 in
    // every channel. The result is opaque, as fromRgbF defaults alpha to 1, and the ground's own
    // alpha is not used.
    const double a = colour.alphaF();
    const auto mix = [a](double c, double g) { return c * a + g * (1 - a); };
    return QColor::fromRgbF(mix(colour.redF(), ground.redF()), mix(colour.greenF(), ground.greenF()),
                            mix(colour.blueF(), ground.blueF()));
}

} // namespace

// The themes' colours and helpers, and the start-up steps before the first page.
class TestThemeStartup : public QObject
{
    Q_OBJECT

    QStringList logged;
    // The handler is a plain function pointer with no object, so capture reaches the running test
    // through this static, which init points at the current instance.
    static inline TestThemeStartup *current = nullptr;
    QtMessageHandler previous = nullptr;

    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Only critical messages of this category are kept; every other message stops here and is
        // not passed on to the previously installed handler.
        if (type == QtCriticalMsg && QByteArray(context.category) == "Orvalith")
            current->logged << message;
    }

private slots:
    void init()
    {
        logged.clear();
        current = this;
        // Keeps the handler that was active so cleanup can restore it; logged was cleared just
        // before, so each test sees only its own messages.
        previous = qInstallMessageHandler(capture);
    }
    void cleanup() { qInstallMessageHandler(previous); }

    // The rows show withAlpha replacing the alpha rather than scaling it, with percent of 255
    // rounded half up: 10 gives 25.5, stored as 26 (0x1A), and 70 gives 178.5, stored as 179
    // (0xB3). The 50 row keeps 0x80 instead of halving it, and red, green and blue pass through
    // unchanged.
    void alphaHelpersReplaceTheAlpha_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("10 of opaque blue") << QRgb(0xFF2196F3) << 10 << QRgb(0x1A2196F3);
        QTest::newRow("50 of 50") << QRgb(0x80123456) << 50 << QRgb(0x80123456);
        QTest::newRow("20 of 5") << QRgb(0x0D000000) << 20 << QRgb(0x33000000);
        QTest::newRow("05") << QRgb(0xFFFFFFFF) << 5 << QRgb(0x0DFFFFFF);
        QTest::newRow("30") << QRgb(0xFF000000) << 30 << QRgb(0x4D000000);
        QTest::newRow("70") << QRgb(0xFF000000) << 70 << QRgb(0xB3000000);
        QTest::newRow("80") << QRgb(0xFF000000) << 80 << QRgb(0xCC000000);
        QTest::newRow("90") << QRgb(0xFF000000) << 90 << QRgb(0xE6000000);
    }
    void alphaHelpersReplaceTheAlpha()
    {
        QFETCH(QRgb, colour);
        QFETCH(int, percent);
        QFETCH(QRgb, expected);
        QCOMPARE(AppTheme::withAlpha(QColor::fromRgba(colour), percent).rgba(), expected);
    }

    void themesCarryTheirColours()
    {
        const ThemeData &light = AppTheme::lightTheme();
        const ThemeData &dark = AppTheme::darkTheme();
        QCOMPARE(light.primary.rgba(), QRgb(0xFF1565C0));
        QCOMPARE(light.background.rgba(), QRgb(0xFFF5F9FC));
        QCOMPARE(light.error.rgba(), QRgb(0xFFC62828));
        QCOMPARE(dark.primary.rgba(), QRgb(0xFF42A5F5));
        QCOMPARE(dark.background.rgba(), QRgb(0xFF121212));
        QCOMPARE(dark.seed.rgba(), QRgb(0xFF2196F3));
        QCOMPARE(dark.surface.rgba(), QRgb(0xFF1E1E1E));
        // The light chip is light primary at alpha 0x1A and the dark chip is dark primary at 0x33,
        // the helper's 10 and 20 percent.
        QCOMPARE(light.chip.rgba(), QRgb(0x1A1565C0));
        QCOMPARE(dark.chip.rgba(), QRgb(0x3342A5F5));
        // Switching the singleton to dark must make current() hand out the dark theme; it is set
        // back to light so the shared instance is left light for whatever runs next.
        AppTheme::instance()->setDark(true);
        QCOMPARE(AppTheme::instance()->current().background, dark.background);
        AppTheme::instance()->setDark(false);
    }

    // Every text reaches 4.5:1 in both themes: the text colours over each ground they are
    // drawn on, and the fills that carry text (a translucent fill seen over a card).
    void textIsLegible_data()
    {
        // Both columns hold opaque colours, already composited over whatever lies beneath, so the
        // test needs no knowledge of how a pair was built.
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        using Token = QColor ThemeData::*;
        using Accent = QColor StatusAccents::*;
        // Pointers to members let one list of fields be read from either theme with theme->*field;
        // the mode accents are read the same way from the theme's status member.
        const std::pair<const char *, Token> texts[] = {
            {"text", &ThemeData::text}, {"textSecondary", &ThemeData::textSecondary},
            {"onSurface", &ThemeData::onSurface}, {"onSurfaceVariant", &ThemeData::onSurfaceVariant},
            {"primary", &ThemeData::primary}, {"secondary", &ThemeData::secondary},
            {"tertiary", &ThemeData::tertiary}, {"error", &ThemeData::error}, {"warning", &ThemeData::warning},
            {"critical", &ThemeData::critical}, {"severe", &ThemeData::severe}, {"success", &ThemeData::success},
            {"good", &ThemeData::good}, {"info", &ThemeData::info}, {"infoAccent", &ThemeData::infoAccent},
            {"fcAccent", &ThemeData::fcAccent}, {"fcDescription", &ThemeData::fcDescription},
            {"inputLabel", &ThemeData::inputLabel}};
        const std::pair<const char *, Accent> modes[] = {
            {"modeStabilize", &StatusAccents::modeStabilize}, {"modeLoiter", &StatusAccents::modeLoiter},
            {"modeReturn", &StatusAccents::modeReturn}, {"modeAuto", &StatusAccents::modeAuto},
            {"modeGuided", &StatusAccents::modeGuided}};
        const std::pair<const char *, Token> grounds[] = {
            {"surface", &ThemeData::surface}, {"card", &ThemeData::card}, {"background", &ThemeData::background}};
        // Each fill is first drawn over the card and its text then drawn over that result, so a
        // translucent text or fill is checked as it is actually seen.
        const std::tuple<const char *, Token, Token> fills[] = {
            {"onPrimary on primary", &ThemeData::onPrimary, &ThemeData::primary},
            {"filledButtonText on primary", &ThemeData::filledButtonText, &ThemeData::primary},
            {"filledButtonText on error", &ThemeData::filledButtonText, &ThemeData::error},
            {"snackBarText on snackBar", &ThemeData::snackBarText, &ThemeData::snackBar},
            {"onErrorContainer on errorContainer", &ThemeData::onErrorContainer, &ThemeData::errorContainer},
            {"timeChipText on timeChip", &ThemeData::timeChipText, &ThemeData::timeChip},
            {"unitChipLabel on unitChip", &ThemeData::unitChipLabel, &ThemeData::unitChip},
            {"chipLabel on chip", &ThemeData::chipLabel, &ThemeData::chip},
            {"text on inputFill", &ThemeData::text, &ThemeData::inputFill},
            {"inputLabel on inputFill", &ThemeData::inputLabel, &ThemeData::inputFill},
            {"inputHint on inputFill", &ThemeData::inputHint, &ThemeData::inputFill},
            {"filledButtonText on tertiary", &ThemeData::filledButtonText, &ThemeData::tertiary},
            {"filledButtonText on critical", &ThemeData::filledButtonText, &ThemeData::critical},
            {"appBarForeground on appBarBackground", &ThemeData::appBarForeground, &ThemeData::appBarBackground},
            {"onDark on darkPanel", &ThemeData::onDark, &ThemeData::darkPanel}};
        // The status panel lies over the map, whose tiles may be anything from white to black.
        const std::pair<const char *, Token> panelTexts[] = {
            {"text", &ThemeData::text}, {"textSecondary", &ThemeData::textSecondary},
            {"primary", &ThemeData::primary}, {"good", &ThemeData::good}, {"warning", &ThemeData::warning},
            {"critical", &ThemeData::critical}, {"success", &ThemeData::success}};
        // White and black stand for the lightest and darkest tiles; the translucent overlay panel
        // is composited over each before the texts are placed on it.
        const std::pair<const char *, QColor> maps[] = {{"white", Qt::white}, {"black", Qt::black}};
        // Texts over tints of a tone: a note's box, a chosen tile (pressed, the darker tint),
        // an idle tile and a radio channel's tile.
        const std::tuple<const char *, Token, Token, int> tints[] = {
            {"text on a warning note", &ThemeData::text, &ThemeData::warning, 10},
            {"text on an information note", &ThemeData::text, &ThemeData::infoAccent, 10},
            {"text on an error note", &ThemeData::text, &ThemeData::error, 10},
            {"text on a plain note", &ThemeData::text, &ThemeData::outline, 10},
            {"primary on a chosen tile", &ThemeData::primary, &ThemeData::primary, 15},
            {"text on an idle tile", &ThemeData::text, &ThemeData::neutral, 15},
            {"textSecondary on an idle tile", &ThemeData::textSecondary, &ThemeData::neutral, 15},
            {"textSecondary on a radio channel tile", &ThemeData::textSecondary, &ThemeData::surfaceVariant, 30},
            {"primary on a radio channel tile", &ThemeData::primary, &ThemeData::surfaceVariant, 30}};
        // Every group is built for both themes with the theme's name in the row, which keeps names
        // unique: per theme 69 ground rows (3 grounds by 18 texts and 5 modes), 15 fills, 24 panel
        // rows and 9 tints, 117 in all.
        for (const ThemeData *theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
            const char *name = theme->dark ? "dark" : "light";
            for (const auto &[ground, background] : grounds) {
                for (const auto &[text, colour] : texts)
                    QTest::addRow("%s on %s, %s", text, ground, name) << theme->*colour << theme->*background;
                for (const auto &[mode, colour] : modes)
                    QTest::addRow("%s on %s, %s", mode, ground, name) << theme->status.*colour << theme->*background;
            }
            for (const auto &[pair, colour, fill] : fills)
                QTest::addRow("%s, %s", pair, name) << over(theme->*colour, over(theme->*fill, theme->card))
                                                   << over(theme->*fill, theme->card);
            for (const auto &[map, mapColour] : maps) {
                const QColor panel = over(theme->overlayPanel, mapColour);
                for (const auto &[text, colour] : panelTexts)
                    QTest::addRow("%s on the status panel over a %s map, %s", text, map, name) << theme->*colour
                                                                                            << panel;
                for (const auto &[mode, colour] : modes)
                    QTest::addRow("%s on the status panel over a %s map, %s", mode, map, name)
                        << theme->status.*colour << panel;
            }
            for (const auto &[pair, colour, tone, percent] : tints) {
                // A tint is the tone at the given percent alpha over the card; warning at 10
                // percent has alpha 26 of 255, so about one tenth warning and nine tenths card.
                const QColor ground = over(AppTheme::withAlpha(theme->*tone, percent), theme->card);
                QTest::addRow("%s, %s", pair, name) << theme->*colour << ground;
            }
        }
    }
    void textIsLegible()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        const double ratio = contrast(colour, background);
        // On failure the message gives both colours as hex names and the ratio reached, so the
        // failing pair can be found from the output alone.
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(colour.name(), background.name()).arg(ratio)));
    }

    void startUpGoesToPrivacyUntilConsent()
    {
        TestEnvironment env;
        // Start-up succeeds here yet reports exactly one critical message, whose prefix is
        // checked; any further critical message in the category would break the count.
        QVERIFY(initBasicServices());
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().startsWith(QStringLiteral("设置刷新率失败: ")), qPrintable(logged.first()));
        // With the consent key never written the first page is the privacy page; an explicit false
        // keeps it there, and only true leads to the home page.
        QCOMPARE(initialRoute(), QStringLiteral("/privacy"));
        // valueOr(false) turns a failed write into a failed check, so the route checks never run
        // against a store that did not change.
        QVERIFY(StorageUtil::setBool(QStringLiteral("privacy_is_agreed"), false).valueOr(false));
        QCOMPARE(initialRoute(), QStringLiteral("/privacy"));
        QVERIFY(StorageUtil::setBool(QStringLiteral("privacy_is_agreed"), true).valueOr(false));
        QCOMPARE(initialRoute(), QStringLiteral("/home"));
    }

    void aStoreThatCannotOpenEndsStartUp()
    {
        TestEnvironment env;
        // A file where the configuration folder should be.
        QFile blocker(env.configDir() + QStringLiteral("/Nimbrel"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // With the store unable to open, initBasicServices returns false, and exactly one critical
        // message carries the base-services failure prefix.
        QVERIFY(!initBasicServices());
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().startsWith(QStringLiteral("基础服务初始化失败: ")), qPrintable(logged.first()));
    }
};

QTEST_MAIN(TestThemeStartup)
#include "tst_theme_startup.moc"
