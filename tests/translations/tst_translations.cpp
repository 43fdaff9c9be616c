/*
 * Checks the built-in translation tables and the lookup rules of the nimbrel::Translator singleton
 * that reads them. The checks cover the C++ call nimbrel::tr, Qt's QCoreApplication::translate and
 * QML's qsTr. The translator is installed into the application once, and init resets its tables,
 * fallback and locale before every test function. Tests that replace the tables or clear the
 * locale therefore cannot leak into later ones. The texts a test expects come from data files,
 * literal rows or the tables themselves. The last test switches the language of a running window
 * and checks the texts it draws.
 */
#include "app_enums.h"
#include "app_state.h"
#include "app_translations.h"
#include "device_locale.h"
#include "test_environment.h"
#include "translator.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

// Locale names that are both the keys of AppTranslations::keys() and the locales set on the
// translator.
const QString kZh = QStringLiteral("zh_CN");
const QString kEn = QStringLiteral("en_US");

// Test data lives in the directory named by TRANSLATIONS_TEST_DATA. qFatal stops the whole run if
// a file cannot be opened, rather than letting data-driven tests run on nothing.
QByteArray readTestData(const char *name)
{
    QFile file(QStringLiteral(TRANSLATIONS_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", name);
    return file.readAll();
}

// Returns every {lower_case} placeholder in the text, sorted so that two languages may place them
// in different orders. For example, "{b} of {a}" gives ["{a}", "{b}"], while "{Name}" and "{2}"
// match nothing. Duplicates are kept, so a name used twice in one language and once in the other
// counts as a mismatch.
QStringList placeholdersIn(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\{[a-z_]+\\}"));
    QStringList names;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        names << it.next().captured();
    names.sort();
    return names;
}

// Callers pass only kEn or kZh, the two table names that builtInTablesAreEnglishAndChinese checks
// for.
const nimbrel::Translator::Table &table(const QString &name)
{
    return *AppTranslations::keys().constFind(name);
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed once for the whole run, so QCoreApplication::translate and qsTr are answered
        // by the same singleton that nimbrel::tr uses.
        QCoreApplication::installTranslator(&nimbrel::Translator::instance());
    }

    void init()
    {
        // Runs before each test function, restoring the built-in tables with en_US as both
        // fallback and current locale.
        auto &translator = nimbrel::Translator::instance();
        translator.setTables(AppTranslations::keys());
        translator.setFallbackLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        translator.setLocale(QLocale(kEn));
    }

    // Undoes the device locale that switchingLanguageRedrawsThePrivacyPage overrides.
    void cleanupTestCase() { nimbrel::overrideDeviceLocale(QLocale::c()); }

    void builtInTablesAreEnglishAndChinese()
    {
        QCOMPARE(AppTranslations::keys().keys(), (QStringList{kEn, kZh}));
    }

    void everyKeyHasTextInBothLanguages()
    {
        const QStringList keys =
            QString::fromUtf8(readTestData("keys.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The lower bound stops an empty or truncated keys.txt from passing with nothing checked.
        QVERIFY(keys.size() > 1200);
        QStringList missing;
        for (const QString &key : keys)
            for (const QString &name : {kEn, kZh})
                if (!table(name).contains(key))
                    missing << name + QLatin1Char(':') + key;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
        // No text exists in one language only.
        QStringList english = table(kEn).keys(), chinese = table(kZh).keys();
        english.sort();
        chinese.sort();
        QCOMPARE(english, chinese);
    }

    void quotedTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("english");
        QTest::addColumn<QVariant>("chinese");
        // Each row holds a key and optional en and zh fields; an absent field turns into an
        // invalid QVariant, and that language is then not compared.
        const QJsonArray rows = QJsonDocument::fromJson(readTestData("quoted_texts.json")).array();
        // An empty array is also what a file that fails to parse yields, so this fails the data
        // function in either case.
        QVERIFY(!rows.isEmpty());
        for (const QJsonValue &row : rows) {
            const QJsonObject entry = row.toObject();
            const QString key = entry[QLatin1String("key")].toString();
            QTest::newRow(qPrintable(key)) << key << entry[QLatin1String("en")].toVariant()
                                           << entry[QLatin1String("zh")].toVariant();
        }
    }
    // A text is only compared in the languages whose wording is fixed.
    void quotedTexts()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, english);
        QFETCH(QVariant, chinese);
        if (english.isValid())
            QCOMPARE(table(kEn).value(key, QStringLiteral("<missing>")), english.toString());
        if (chinese.isValid())
            QCOMPARE(table(kZh).value(key, QStringLiteral("<missing>")), chinese.toString());
    }

    void placeholdersMatchBetweenLanguages()
    {
        QStringList mismatched;
        const auto &english = table(kEn);
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            if (placeholdersIn(it.value()) != placeholdersIn(table(kZh).value(it.key())))
                mismatched << it.key();
        QVERIFY2(mismatched.isEmpty(), qPrintable(mismatched.join(QLatin1String(", "))));
    }

    void measureWordsHaveEmptyEnglish_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("satellites") << "flight.satellites" << "颗";
        QTest::newRow("count") << "display.unit.count" << "颗";
        QTest::newRow("times") << "display.unit.times" << "次";
    }
    // An empty English text is answered as such, in C++ and through qsTr, never the key.
    void measureWordsHaveEmptyEnglish()
    {
        QFETCH(QString, key);
        QFETCH(QString, chinese);
        // The key must exist with an empty value; an absent key would be answered with the key
        // itself.
        QVERIFY(table(kEn).contains(key));
        QCOMPARE(nimbrel::tr(key), QString());
        const QString viaQt = QCoreApplication::translate("AnyView", key.toUtf8().constData());
        // QString() compares equal to an empty string, so the null check separately requires a
        // non-null, empty answer.
        QVERIFY(!viaQt.isNull());
        QCOMPARE(viaQt, QString());

        QQmlEngine engine;
        // Without this connection the QML binding would keep its English value after setLocale
        // below, and the last comparison would fail.
        QObject::connect(&nimbrel::Translator::instance(), &nimbrel::Translator::localeChanged, &engine,
                         &QQmlEngine::retranslate);
        QQmlComponent component(&engine);
        // The key is pasted as a qsTr string literal, which works because none of these keys holds
        // a quote.
        component.setData(QByteArrayLiteral("import QtQml\nQtObject { property string shown: qsTr(\"")
                              + key.toUtf8() + QByteArrayLiteral("\") }"),
                          QUrl());
        // Declared after the engine so that the object is destroyed before the engine.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("shown").toString(), QString());

        nimbrel::Translator::instance().setLocale(QLocale(kZh));
        QCOMPARE(nimbrel::tr(key), chinese);
        QCOMPARE(object->property("shown").toString(), chinese);
    }

    void lookupWithBuiltInTables_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ok in Chinese") << "zh_CN" << "ok" << "确定";
        QTest::newRow("ok in English") << "en_US" << "ok" << "OK";
        // de_DE has no table, so the lookup reaches the en_US fallback.
        QTest::newRow("ok in German falls back to English") << "de_DE" << "ok" << "OK";
        QTest::newRow("zh_TW reads the zh_CN table") << "zh_TW" << "ok" << "确定";
        QTest::newRow("zh_HK reads the zh_CN table") << "zh_HK" << "cancel" << "取消";
        QTest::newRow("en_GB reads the en_US table") << "en_GB" << "cancel" << "Cancel";
        // A key found in no table comes back unchanged.
        QTest::newRow("key in neither table") << "zh_CN" << "no.such.key" << "no.such.key";
        QTest::newRow("formerly Chinese-only key in English") << "en_US" << "mission.edit.waypoint"
                                                              << "Edit Waypoint";
        QTest::newRow("formerly English-only key in Chinese") << "zh_CN" << "common.confirm" << "确认";
        QTest::newRow("tips in lower case") << "en_US" << "info" << "tips";
    }
    void lookupWithBuiltInTables()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        nimbrel::Translator::instance().setLocale(QLocale(locale));
        QCOMPARE(nimbrel::tr(key), expected);
        // Qt's translate gives the same answer whatever context name is passed.
        QCOMPARE(QCoreApplication::translate("AnyView", key.toUtf8().constData()), expected);
    }

    void lookupOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The tables in lookupOrder let each row reach a different step. For example, de_DE and
        // "both" finds no de table and answers "Both" from en_US before the "en" table's "From
        // en". Asking for "fallback_only" reaches "en" only after en_US lacks it.
        QTest::newRow("own table first") << "zh_CN" << "both" << "两者";
        QTest::newRow("same language before English") << "zh_TW" << "both" << "两者";
        QTest::newRow("English when missing in own table") << "zh_CN" << "english_only" << "English only";
        QTest::newRow("language table for another country") << "fr_CA" << "french_only" << "Français";
        QTest::newRow("fallback language table last") << "de_DE" << "fallback_only" << "From en";
        QTest::newRow("en_US before the fallback table") << "de_DE" << "both" << "Both";
        QTest::newRow("no table holds it") << "en_US" << "nowhere" << "nowhere";
        // zh_CN holds "empty" as an empty text while en_US holds "Empty". Getting "" shows that a
        // found empty text is an answer, not a miss.
        QTest::newRow("empty text does not fall back") << "zh_CN" << "empty" << "";
    }
    // The order of the lookup steps, on tables made to tell them apart.
    void lookupOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        auto &translator = nimbrel::Translator::instance();
        // These tables replace the built-in ones for this row only; init restores them.
        translator.setTables({
            {QStringLiteral("en"), {{"fallback_only", "From en"}, {"both", "From en"}}},
            {QStringLiteral("en_US"), {{"both", "Both"}, {"english_only", "English only"}, {"empty", "Empty"}}},
            {QStringLiteral("fr_FR"), {{"french_only", "Français"}}},
            {QStringLiteral("zh_CN"), {{"both", "两者"}, {"empty", ""}}},
        });
        translator.setLocale(QLocale(locale));
        QCOMPARE(nimbrel::tr(key), expected);
    }

    // The lookup follows every change of the tables and of the locale, whatever came first.
    void lookupFollowsNewTablesAndLocales()
    {
        auto &translator = nimbrel::Translator::instance();
        // The locale is set before the tables, so setTables must resolve the lookup again for the
        // current locale.
        translator.setLocale(QLocale(QStringLiteral("zh_CN")));
        translator.setTables({{QStringLiteral("zh_CN"), {{"ok", "好"}}}, {QStringLiteral("en_US"), {{"ok", "Fine"}}}});
        QCOMPARE(nimbrel::tr(QStringLiteral("ok")), QStringLiteral("好"));
        // No de_DE table yet, so the en_US fallback answers.
        translator.setLocale(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(nimbrel::tr(QStringLiteral("ok")), QStringLiteral("Fine"));
        // Replacing the tables drops en_US, and the new de_DE table now answers.
        translator.setTables({{QStringLiteral("de_DE"), {{"ok", "Gut"}}}});
        QCOMPARE(nimbrel::tr(QStringLiteral("ok")), QStringLiteral("Gut"));
        // With no locale, the key comes back even though a table holds it.
        translator.clearLocale();
        QCOMPARE(nimbrel::tr(QStringLiteral("ok")), QStringLiteral("ok"));
    }

    void noLocaleAnswersTheKey()
    {
        auto &translator = nimbrel::Translator::instance();
        translator.clearLocale();
        QCOMPARE(nimbrel::tr(QStringLiteral("ok")), QStringLiteral("ok"));
        // Qt's translate follows the same rule with no locale.
        QCOMPARE(QCoreApplication::translate("AnyView", "ok"), QStringLiteral("ok"));
    }

    void fillingPlaceholders_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("filled") << "en_US" << "connection.settings.connected" << "name" << "TCP"
                                << "Connected to TCP";
        QTest::newRow("filled in Chinese") << "zh_CN" << "mission.total.distance.km" << "distance" << "1.25"
                                           << "1.25公里";
        // fill leaves a placeholder whose name was not given, braces included.
        QTest::newRow("unreplaced stays with braces") << "en_US" << "connection.settings.connected" << "other"
                                                      << "TCP" << "Connected to {name}";
        // An empty name passes no pairs, and the text comes back as found.
        QTest::newRow("nothing given") << "zh_CN" << "loading.parameters.progress" << QString() << QString()
                                       << "{progress}%";
    }
    void fillingPlaceholders()
    {
        QFETCH(QString, locale);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        nimbrel::Translator::instance().setLocale(QLocale(locale));
        QList<std::pair<QString, QString>> values;
        // A row with an empty name fills nothing.
        if (!name.isEmpty())
            values.append({name, value});
        QCOMPARE(nimbrel::fill(nimbrel::tr(key), values), expected);
    }

    // Switching the interface language redraws every visible text of the open page.
    void switchingLanguageRedrawsThePrivacyPage()
    {
        TestEnvironment environment;
        environment.openStore();
        // Set before the window starts, so the consent page opens in Chinese.
        nimbrel::overrideDeviceLocale(QLocale(kZh));
        environment.startWindow(QStringLiteral("/privacy"));
        QObject *window = environment.window();
        QVERIFY(window);

        const QStringList keys{QStringLiteral("privacy.title"), QStringLiteral("privacy.content"),
                               QStringLiteral("privacy.disagree"), QStringLiteral("privacy.agree")};
        // Expected texts are read from the tables rather than written out, so wording changes do
        // not break the test.
        const auto textsIn = [&keys](const QString &locale) {
            QStringList texts;
            for (const QString &key : keys)
                texts << table(locale).value(key);
            return texts;
        };
        const auto shows = [&environment](const QStringList &texts) {
            const QStringList shown = environment.visibleTexts();
            return std::all_of(texts.cbegin(), texts.cend(), [&shown](const QString &t) { return shown.contains(t); });
        };
        const auto showsNoneOf = [&environment](const QStringList &texts) {
            const QStringList shown = environment.visibleTexts();
            return std::none_of(texts.cbegin(), texts.cend(), [&shown](const QString &t) { return shown.contains(t); });
        };

        // The consent page speaks the device's language once it is up.
        QTRY_VERIFY(shows(textsIn(kZh)));

        // Checked with QVERIFY rather than QTRY, so the page must already show English when
        // updateLanguage returns.
        AppState::instance()->updateLanguage(AppEnums::Language::english);
        QVERIFY(shows(textsIn(kEn)));
        QVERIFY(showsNoneOf(textsIn(kZh)));

        // Setting the translator's locale directly redraws the page just as the app's language
        // setting does.
        nimbrel::Translator::instance().setLocale(QLocale(kZh));
        QVERIFY(shows(textsIn(kZh)));
        QVERIFY(showsNoneOf(textsIn(kEn)));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
