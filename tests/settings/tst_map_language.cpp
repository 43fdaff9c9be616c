/*
 * Tests the map-source and language pages of the settings hub and that their choices persist
 * across a restart. Map-source tests check the stored index and that every tile layer of the home
 * map uses the chosen service's path on the fixture's loopback tile server. Language tests compare
 * texts with the translation tables of AppTranslations for the page, the hub beneath it and the
 * home page, and check the stored locale code. The restart test closes the store, sets the
 * translator to Chinese, then runs initBasicServices and a fresh AppState against the same store.
 */
#include "app_translations.h"
#include "map_tile_layer.h"
#include "settings_fixture.h"
#include "startup.h"
#include "storage_util.h"
#include "test_suite.h"
#include "translator.h"

using fixtures::SettingsHub;
using AppEnums::Language;
using AppEnums::MapSource;

namespace {

// Depth-first over the visual tree, appending each MapTileLayer's URL template, parents before
// children.
void collectTileLayers(QQuickItem *item, QStringList &templates)
{
    if (auto *layer = qobject_cast<MapTileLayer *>(item))
        templates << layer->options().urlTemplate;
    for (QQuickItem *child : item->childItems())
        collectTileLayers(child, templates);
}

// The URL templates of the home page's map, which stays beneath the settings pages.
QStringList homeMapTiles(const SettingsHub &hub)
{
    QStringList templates;
    // Without a homeMap item the list stays empty, which choosingAMapSource treats as a failure.
    if (QQuickItem *map = hub.env.findItem(QStringLiteral("homeMap")))
        collectTileLayers(map, templates);
    return templates;
}

// Every text an item and the items below it hold, shown or not.
QStringList textsBelow(QQuickItem *item)
{
    QStringList texts;
    if (!item)
        return texts;
    const QVariant text = item->property("text");
    // Only non-empty string text properties count; items without a text property give an invalid
    // QVariant and are skipped.
    if (text.typeId() == QMetaType::QString && !text.toString().isEmpty())
        texts << text.toString();
    for (QQuickItem *child : item->childItems())
        texts << textsBelow(child);
    return texts;
}

QString textIn(const QString &locale, const char *key)
{
    // Looks up `key` in the table of `locale`; an unknown locale or key gives an empty string.
    return AppTranslations::keys().value(locale).value(QLatin1String(key));
}

} // namespace

class TestMapAndLanguage : public QObject
{
    Q_OBJECT

private slots:
    void choosingAMapSource_data()
    {
        QTest::addColumn<MapSource>("source");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("host");
        // stored is the index written to the store and the suffix of the entry's name, e.g. google
        // → mapSource_1; host is the path the fixture gives that service on the loopback server.
        QTest::newRow("tianditu") << MapSource::tianditu << 0 << "/tianditu/";
        QTest::newRow("google") << MapSource::google << 1 << "/google/";
        QTest::newRow("opentopomap") << MapSource::opentopomap << 2 << "/opentopomap/";
    }
    // The chosen entry is stored as its index and the home map draws that service's tiles.
    void choosingAMapSource()
    {
        QFETCH(MapSource, source);
        QFETCH(int, stored);
        QFETCH(QString, host);
        SettingsHub hub;
        // Starts from another source so the tap is a real change: google for every row but google,
        // which starts from tianditu.
        const MapSource other = source == MapSource::google ? MapSource::tianditu : MapSource::google;
        hub.appState()->updateMapSource(other);
        QVERIFY(hub.tap(QStringLiteral("settingsCard_map")));
        const QString entry = QStringLiteral("mapSource_%1").arg(stored);
        QVERIFY(!hub.item(entry)->property("selected").toBool());

        QVERIFY(hub.tap(entry));
        QCOMPARE(hub.appState()->mapSource(), source);
        // The store holds the index as an int, not the enum's name.
        QCOMPARE(hub.env.storedEntries().value(QStringLiteral("mapSource")), QVariant(stored));
        QVERIFY(hub.item(entry)->property("selected").toBool());
        const QStringList tiles = homeMapTiles(hub);
        QVERIFY(!tiles.isEmpty());
        // Every layer must carry the service's path; e.g. for google a template with /tianditu/
        // fails and is printed.
        for (const QString &tile : tiles)
            QVERIFY2(tile.contains(host), qPrintable(tile));
    }

    void choosingTheChosenSourceStoresNothing()
    {
        SettingsHub hub;
        hub.appState()->updateMapSource(MapSource::opentopomap);
        QVERIFY(hub.tap(QStringLiteral("settingsCard_map")));
        QSignalSpy changed(hub.appState(), &AppState::mapSourceChanged);
        // Writes 7, which no entry stores, so a 7 still there after the tap shows nothing was
        // written.
        QVERIFY(StorageUtil::setInt(QStringLiteral("mapSource"), 7).ok()); // a write would replace it
        QVERIFY(hub.tap(QStringLiteral("mapSource_2")));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(hub.env.storedEntries().value(QStringLiteral("mapSource")), QVariant(7));
    }

    // English chosen from Chinese: this page, the hub beneath it and the home page speak
    // English at once, and the choice is stored.
    void choosingEnglishTurnsTheWholeInterface()
    {
        const QString zh = QStringLiteral("zh_CN"), en = QStringLiteral("en_US");
        SettingsHub hub(Language::chinese);
        QVERIFY(hub.tap(QStringLiteral("settingsCard_language")));
        QQuickItem *page = hub.page();
        // The title starts from the zh_CN table, so the English title later proves a change.
        QCOMPARE(page->property("pageTitle").toString(), textIn(zh, "language.settings.title"));
        QVERIFY(hub.item(QStringLiteral("language_chinese"))->property("selected").toBool());

        QVERIFY(hub.tap(QStringLiteral("language_english")));
        QCOMPARE(hub.appState()->language(), Language::english);
        QCOMPARE(hub.env.storedEntries().value(QStringLiteral("language")), QVariant(en));
        QVERIFY(hub.item(QStringLiteral("language_english"))->property("selected").toBool());
        QVERIFY(!hub.item(QStringLiteral("language_chinese"))->property("selected").toBool());
        QCOMPARE(page->property("pageTitle").toString(), textIn(en, "language.settings.title"));
        QVERIFY(textsBelow(page).contains(textIn(en, "language.settings.select")));

        // The hub beneath the language page must already show English too.
        QQuickItem *settingsHub = hub.pageBelow();
        QCOMPARE(settingsHub->property("pageTitle").toString(), textIn(en, "settings.title"));
        const QStringList hubTexts = textsBelow(settingsHub);
        for (const char *key : {"settings.section.personalization", "settings.map.title", "language.english"})
            QVERIFY2(hubTexts.contains(textIn(en, key)), key);
        // The Chinese map title must be gone, so a page showing both languages fails.
        QVERIFY(!hubTexts.contains(textIn(zh, "settings.map.title")));

        // The home page under mainView must show the English speed label as well.
        const QStringList homeTexts = textsBelow(hub.env.findItem(QStringLiteral("mainView")));
        QVERIFY(homeTexts.contains(textIn(en, "status.speed")));
        QVERIFY(!homeTexts.contains(textIn(zh, "status.speed")));
    }

    // The current language tapped again is stored again; nothing else changes.
    void tappingTheCurrentLanguageStoresItAgain()
    {
        SettingsHub hub(Language::english);
        QVERIFY(hub.tap(QStringLiteral("settingsCard_language")));
        // Puts the other locale in the store; the tap is expected to overwrite it with en_US,
        // unlike the map page, where tapping the chosen entry writes nothing.
        QVERIFY(StorageUtil::setString(QStringLiteral("language"), QStringLiteral("zh_CN")).ok());
        QSignalSpy retranslated(&nimbrel::Translator::instance(), &nimbrel::Translator::localeChanged);
        QVERIFY(hub.tap(QStringLiteral("language_english")));
        QCOMPARE(hub.env.storedEntries().value(QStringLiteral("language")), QVariant(QStringLiteral("en_US")));
        // No localeChanged: the language stays the same, so nothing is retranslated.
        QCOMPARE(retranslated.count(), 0);
        QCOMPARE(hub.page()->property("pageTitle").toString(), textIn(QStringLiteral("en_US"), "language.settings.title"));
    }

    // A start after the choice, on the same store: the start-up's interface locale and the
    // loaded settings both hold it.
    void theChoicesHoldAfterARestart()
    {
        SettingsHub hub(Language::chinese);
        // Starts from google so that tapping entry 0 changes the source to tianditu.
        hub.appState()->updateMapSource(MapSource::google);
        QVERIFY(hub.tap(QStringLiteral("settingsCard_map")));
        QVERIFY(hub.tap(QStringLiteral("mapSource_0")));
        QVERIFY(hub.router()->back());
        QVERIFY(hub.settle());
        QVERIFY(hub.tap(QStringLiteral("settingsCard_language")));
        QVERIFY(hub.tap(QStringLiteral("language_english")));
        // With the store closed and the translator set to Chinese, an English locale after
        // initBasicServices can only come from the stored choice.
        StorageUtil::close();
        nimbrel::Translator::instance().setLocale(QLocale(QLocale::Chinese, QLocale::China));

        QVERIFY(initBasicServices());
        QCOMPARE(nimbrel::Translator::instance().locale().value_or(QLocale::c()),
                 QLocale(QLocale::English, QLocale::UnitedStates));
        // A fresh AppState loaded by init reads the same store, so both stored choices must come
        // back.
        AppState restarted;
        restarted.init();
        QCOMPARE(restarted.language(), Language::english);
        QCOMPARE(restarted.mapSource(), MapSource::tianditu);
    }
};

NIMBREL_TEST_CLASS(TestMapAndLanguage)
#include "tst_map_language.moc"
