/*
 * Tests StorageUtil, the key–value store kept in the JSON file at StorageUtil::fileName(), and the
 * way AppState and ConnectionState load from it and save to it. init gives each case a fresh
 * TestEnvironment and a Chinese device locale, and cleanup tears both down. The cases cover reads
 * and writes before the store is opened, typed values surviving a close and reopen, quick writes
 * settling on the last value, values of the wrong type, an unreadable file, AppState defaults and
 * language resolution, every AppState setter reached by name, out-of-range stored numbers, a write
 * that fails, and ConnectionState's stored fields.
 */
#include "app_state.h"
#include "connection_state.h"
#include "device_locale.h"
#include "storage_util.h"
#include "test_environment.h"
#include "translator.h"
#include "ui_util.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// The settings store and the two persisted state objects, each case on a fresh store.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and released in cleanup, so no case sees another's store.
    std::unique_ptr<TestEnvironment> env;

    // Puts raw bytes where the store keeps its file, creating the folder first, so a case can open
    // the store on contents written by hand.
    static void writeStoreFile(const QByteArray &json)
    {
        QFile file(StorageUtil::fileName());
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // With no language stored, AppState falls back to this device locale, which is why the
        // defaults below expect chinese.
        nimbrel::overrideDeviceLocale(QLocale(QLocale::Chinese, QLocale::China));
    }
    void cleanup()
    {
        env.reset();
        // Reset to the C locale so that the next test does not inherit the override.
        nimbrel::overrideDeviceLocale(QLocale::c());
    }

    void readsAnswerDefaultsBeforeTheStoreOpens()
    {
        // No openStore has run, so each getter returns the default it is given (7 here) or an
        // empty or false value.
        QVERIFY(!StorageUtil::isOpen());
        QCOMPARE(StorageUtil::getInt(QStringLiteral("n"), 7), 7);
        QCOMPARE(StorageUtil::getBool(QStringLiteral("b")), false);
        QCOMPARE(StorageUtil::getString(QStringLiteral("s")), QString());
        QCOMPARE(StorageUtil::getStringList(QStringLiteral("l")), QStringList());
    }

    void writeBeforeInitOpensTheStore()
    {
        // The setter returns a result whose ok() and value() are both checked; the write itself
        // opens the store.
        const auto written = StorageUtil::setInt(QStringLiteral("n"), 42);
        QVERIFY(written.ok() && written.value());
        QVERIFY(StorageUtil::isOpen());
        QCOMPARE(StorageUtil::getInt(QStringLiteral("n"), 0), 42);
    }

    void typedValuesRoundTripThroughTheFile()
    {
        env->openStore();
        QVERIFY(StorageUtil::setBool(QStringLiteral("b"), true).valueOr(false));
        QVERIFY(StorageUtil::setString(QStringLiteral("s"), QStringLiteral("四 and 4")).valueOr(false));
        // The value is larger than a 32-bit int can hold (2147483647), so this checks that
        // integers round-trip as 64-bit.
        QVERIFY(StorageUtil::setInt(QStringLiteral("i"), 4280391411).valueOr(false));
        QVERIFY(StorageUtil::setDouble(QStringLiteral("d"), 3.6).valueOr(false));
        // The single element contains a comma, so a list saved by joining its items would come
        // back as two elements.
        QVERIFY(StorageUtil::setStringList(QStringLiteral("l"), {QStringLiteral("only, one")}).valueOr(false));
        QCOMPARE(StorageUtil::getString(QStringLiteral("s")), QStringLiteral("四 and 4"));

        // Closing and reopening makes the reads below come from the file rather than from memory.
        StorageUtil::close();
        env->openStore();
        QCOMPARE(StorageUtil::getBool(QStringLiteral("b")), true);
        QCOMPARE(StorageUtil::getString(QStringLiteral("s")), QStringLiteral("四 and 4"));
        QCOMPARE(StorageUtil::getInt(QStringLiteral("i"), 0), 4280391411);
        QCOMPARE(StorageUtil::getDouble(QStringLiteral("d"), 0), 3.6);
        QCOMPARE(StorageUtil::getStringList(QStringLiteral("l")), QStringList{QStringLiteral("only, one")});
    }

    // A setting's write leaves the GUI thread: memory changes at once, and the file gets
    // the last of quick changes.
    void storedValuesReachTheFileInTheirLastForm()
    {
        env->openStore();
        // Fifty-one quick writes: memory must show 50 at once, and the stored entries must hold 50
        // rather than any earlier value.
        for (qint64 i = 0; i <= 50; ++i)
            StorageUtil::store(QStringLiteral("n"), i);
        StorageUtil::store(QStringLiteral("s"), QStringLiteral("last"));
        QCOMPARE(StorageUtil::getInt(QStringLiteral("n"), -1), 50);
        const QVariantMap stored = env->storedEntries();
        QCOMPARE(stored.value(QStringLiteral("n")).toLongLong(), 50);
        QCOMPARE(stored.value(QStringLiteral("s")).toString(), QStringLiteral("last"));
        StorageUtil::close();
        env->openStore();
        QCOMPARE(StorageUtil::getString(QStringLiteral("s")), QStringLiteral("last"));
    }

    void aValueOfAnotherKindReadsAsTheDefault()
    {
        // Each key is present but holds a value of the wrong kind: strings where a bool and an int
        // are read, and numbers inside a list of strings.
        writeStoreFile(R"({"flag": "yes", "count": "five", "names": [1, 2]})");
        env->openStore();
        // The warning must name the key. The read returns the caller's default (true here, 5
        // below) instead of converting the string.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("flag")));
        QCOMPARE(StorageUtil::getBool(QStringLiteral("flag"), true), true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("count")));
        QCOMPARE(StorageUtil::getInt(QStringLiteral("count"), 5), 5);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names")));
        QCOMPARE(StorageUtil::getStringList(QStringLiteral("names")), QStringList());
    }

    void anUnreadableFileIsKeptAsideAndTheStoreStartsEmpty()
    {
        writeStoreFile("{ not json");
        // The warning is expected from openStore itself, so the expectation has to be set before
        // the call.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable")));
        env->openStore();
        QCOMPARE(StorageUtil::getBool(QStringLiteral("privacy_is_agreed")), false);
        const QDir dir = QFileInfo(StorageUtil::fileName()).dir();
        // The bad file is renamed aside under a name matching *.unreadable-*, and exactly one such
        // copy exists.
        QCOMPARE(dir.entryList({QStringLiteral("*.unreadable-*")}).size(), 1);
        // Once the file has been set aside, the empty store takes writes again.
        QVERIFY(StorageUtil::setBool(QStringLiteral("privacy_is_agreed"), true).value());
    }

    void appStateLoadsDefaultsAndWritesNothing()
    {
        env->openStore();
        AppState state;
        state.init();
        // After init the map source is google, while the constructor alone leaves opentopomap (see
        // the next case), so init replaces the constructor's values with the defaults.
        QCOMPARE(state.mapSource(), AppEnums::MapSource::google);
        QCOMPARE(state.language(), AppEnums::Language::chinese);
        QCOMPARE(state.statusItemOrder(), AppState::defaultStatusItemOrder());
        QCOMPARE(state.trackLineColor(), QColor::fromRgba(0xFF2196F3));
        QCOMPARE(state.batteryCells(), 4);
        QCOMPARE(state.voltageAlertThreshold(), 3.6);
        QCOMPARE(state.telemetryProtocol(), QStringLiteral("mavlink"));
        // Loading defaults writes nothing back, so the store stays empty.
        QCOMPARE(env->storedEntries(), QVariantMap());
    }

    void appStateBeforeInitHoldsItsInitialValues()
    {
        AppState state;
        // These are the constructor's values. They differ from the loaded defaults, and the status
        // item order stays empty until init.
        QCOMPARE(state.mapSource(), AppEnums::MapSource::opentopomap);
        QCOMPARE(state.language(), AppEnums::Language::chinese);
        QVERIFY(state.statusItemOrder().isEmpty());
    }

    // The columns are: the stored language string (empty means none is written), the device
    // locale, the expected Language enum, what the store holds afterwards, and the translator's
    // locale name, where "unchanged" means it stays fr_FR.
    void languageLoad_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QLocale>("device");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<QString>("locale");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        // With nothing stored, the device decides: a German device gives english, a Chinese one
        // gives chinese, and nothing is written.
        QTest::newRow("absent, German device") << QString() << german << int(AppEnums::Language::english)
                                               << QString() << "unchanged";
        QTest::newRow("absent, Chinese device") << QString() << chinese << int(AppEnums::Language::chinese)
                                                << QString() << "unchanged";
        QTest::newRow("en_US") << "en_US" << chinese << int(AppEnums::Language::english) << "en_US" << "en_US";
        // zh_TW resolves to chinese, and both the stored string and the translator become zh_CN.
        QTest::newRow("zh_TW") << "zh_TW" << german << int(AppEnums::Language::chinese) << "zh_CN" << "zh_CN";
        // A value without a region part gives chinese even on a German device, so the device
        // locale is not consulted. The stored "en" and the translator are left alone.
        QTest::newRow("one part") << "en" << german << int(AppEnums::Language::chinese) << "en" << "unchanged";
    }
    void languageLoad()
    {
        QFETCH(QString, stored);
        QFETCH(QLocale, device);
        QFETCH(int, language);
        QFETCH(QString, storedAfter);
        QFETCH(QString, locale);
        nimbrel::overrideDeviceLocale(device);
        env->openStore();
        if (!stored.isEmpty())
            QVERIFY(StorageUtil::setString(QStringLiteral("language"), stored).valueOr(false));
        auto &translator = nimbrel::Translator::instance();
        // Setting the translator to French first means that a locale left unchanged by init shows
        // up as fr_FR.
        translator.setLocale(QLocale(QLocale::French, QLocale::France));

        AppState state;
        state.init();
        QCOMPARE(int(state.language()), language);
        QCOMPARE(StorageUtil::getString(QStringLiteral("language")), storedAfter);
        const QString localeNow = translator.locale()->name();
        QCOMPARE(localeNow, locale == QLatin1String("unchanged") ? QStringLiteral("fr_FR") : locale);
    }

    // The columns are: the setter's name, the value passed to it, the store key (which is also the
    // property name), and the form the value takes in the store. A colour is stored as its ARGB
    // integer (red becomes 0xFFFF0000), an enum as an integer (tianditu becomes 0), ints as
    // qlonglong, and bools and doubles as themselves.
    void everyAppSettingIsStoredUnderItsKeyInItsKind_data()
    {
        QTest::addColumn<QByteArray>("setter");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("trackLineColor") << QByteArray("updateTrackLineColor") << QVariant(QColor(255, 0, 0))
                                        << "trackLineColor" << QVariant(qlonglong(0xFFFF0000));
        QTest::newRow("trackLineWidth") << QByteArray("updateTrackLineWidth") << QVariant(QStringLiteral("thick"))
                                        << "trackLineWidth" << QVariant(QStringLiteral("thick"));
        QTest::newRow("aircraftIcon") << QByteArray("updateAircraftIcon") << QVariant(QStringLiteral("style3"))
                                      << "aircraftIcon" << QVariant(QStringLiteral("style3"));
        QTest::newRow("attitudeBallSize") << QByteArray("updateAttitudeBallSize") << QVariant(QStringLiteral("large"))
                                          << "attitudeBallSize" << QVariant(QStringLiteral("large"));
        QTest::newRow("isVerticalStatusBar") << QByteArray("updateStatusBarOrientation") << QVariant(true)
                                             << "isVerticalStatusBar" << QVariant(true);
        QTest::newRow("isStatusBarOnLeft") << QByteArray("updateStatusBarPosition") << QVariant(false)
                                           << "isStatusBarOnLeft" << QVariant(false);
        QTest::newRow("useVectorMap") << QByteArray("updateUseVectorMap") << QVariant(true) << "useVectorMap"
                                      << QVariant(true);
        QTest::newRow("mapSource") << QByteArray("updateMapSource")
                                   << QVariant::fromValue(AppEnums::MapSource::tianditu) << "mapSource"
                                   << QVariant(qlonglong(0));
        QTest::newRow("useRelativeAltitude") << QByteArray("updateUseRelativeAltitude") << QVariant(false)
                                             << "useRelativeAltitude" << QVariant(false);
        QTest::newRow("useGroundSpeed") << QByteArray("updateUseGroundSpeed") << QVariant(false) << "useGroundSpeed"
                                        << QVariant(false);
        QTest::newRow("useRssi") << QByteArray("updateUseRssi") << QVariant(false) << "useRssi" << QVariant(false);
        QTest::newRow("batteryCells") << QByteArray("updateBatteryCells") << QVariant(6) << "batteryCells"
                                      << QVariant(qlonglong(6));
        QTest::newRow("isTtsEnabled") << QByteArray("updateTtsEnabled") << QVariant(false) << "isTtsEnabled"
                                      << QVariant(false);
        QTest::newRow("speedAlertEnabled") << QByteArray("updateSpeedAlertEnabled") << QVariant(false)
                                           << "speedAlertEnabled" << QVariant(false);
        QTest::newRow("voltageAlertEnabled") << QByteArray("updateVoltageAlertEnabled") << QVariant(false)
                                             << "voltageAlertEnabled" << QVariant(false);
        QTest::newRow("altitudeAlertEnabled") << QByteArray("updateAltitudeAlertEnabled") << QVariant(false)
                                              << "altitudeAlertEnabled" << QVariant(false);
        QTest::newRow("modeAnnounceEnabled") << QByteArray("updateModeAnnounceEnabled") << QVariant(false)
                                             << "modeAnnounceEnabled" << QVariant(false);
        QTest::newRow("armStateAnnounceEnabled") << QByteArray("updateArmStateAnnounceEnabled") << QVariant(false)
                                                 << "armStateAnnounceEnabled" << QVariant(false);
        QTest::newRow("speedAlertThreshold") << QByteArray("updateSpeedAlertThreshold") << QVariant(12.5)
                                             << "speedAlertThreshold" << QVariant(12.5);
        QTest::newRow("voltageAlertThreshold") << QByteArray("updateVoltageAlertThreshold") << QVariant(3.3)
                                               << "voltageAlertThreshold" << QVariant(3.3);
        QTest::newRow("altitudeAlertThreshold") << QByteArray("updateAltitudeAlertThreshold") << QVariant(120.5)
                                                << "altitudeAlertThreshold" << QVariant(120.5);
    }
    void everyAppSettingIsStoredUnderItsKeyInItsKind()
    {
        QFETCH(QByteArray, setter);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        env->openStore();
        {
            AppState state;
            state.init();
            const QMetaObject *meta = state.metaObject();
            // The property is looked up by the store key, so each property name has to match its
            // key.
            const QMetaProperty property = meta->property(meta->indexOfProperty(qPrintable(key)));
            QVERIFY(property.isValid());
            // The setter sets the field, which the listener stores, and gives back the value;
            // writing by name reaches it through its private twin.
            const QMetaMethod method =
                meta->method(meta->indexOfMethod("_write_" + setter + "(" + property.typeName() + ")"));
            // Expects a method with the signature _write_<setter>(<property type>); the test fails
            // if that method is missing.
            QVERIFY(method.isValid());
            // The return slot is built with the method's return type so that invoke can write the
            // setter's answer into it.
            QVariant returned(method.returnMetaType());
            QVERIFY(method.invoke(&state, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), returned.data()),
                                  QGenericArgument(property.typeName(), value.constData())));
            QCOMPARE(returned, value);
            QCOMPARE(property.read(&state), value);
            // The store must hold the value under the key in the form the data row gives, for
            // example the colour as an integer.
            QCOMPARE(env->storedEntries().value(key), stored);
        }
        // The first state has been destroyed by now; closing and reopening makes the reload below
        // read from the file.
        StorageUtil::close();
        env->openStore();
        AppState reloaded;
        reloaded.init();
        // The reloaded property must equal the original QVariant, so the stored form converts
        // back, for example 0 back to tianditu.
        QCOMPARE(reloaded.property(qPrintable(key)), value);
    }

    void settingTheSameValueWritesNothing()
    {
        env->openStore();
        AppState state;
        state.init();
        QSignalSpy changed(&state, &AppState::mapSourceChanged);
        state.updateMapSource(AppEnums::MapSource::tianditu);
        // The second, identical update only returns the current value: the signal count stays at 1
        // and only mapSource is stored.
        QCOMPARE(state.updateMapSource(AppEnums::MapSource::tianditu), AppEnums::MapSource::tianditu);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(env->storedEntries().keys(), QStringList{QStringLiteral("mapSource")});
    }

    void anIntegerOutOfRangeLoadsTheDefaultAndSavingGoesOn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QVariant>("loaded");
        const QVariant google = QVariant::fromValue(AppEnums::MapSource::google);
        // Stored values of 9 and -1 both lie outside the map sources, so each loads google.
        QTest::newRow("map source past the last") << "mapSource" << qint64(9) << google;
        QTest::newRow("map source below the first") << "mapSource" << qint64(-1) << google;
        // 2^32 + 1: cut to 32 bits it would read as index 1.
        QTest::newRow("map source beyond an int") << "mapSource" << qint64(4294967297) << google;
        // Values that do not fit an int, negative values and values above the offered cell counts
        // all load the default of 4.
        QTest::newRow("cell count beyond an int") << "batteryCells" << qint64(4294967300) << QVariant(4);
        QTest::newRow("negative cell count") << "batteryCells" << qint64(-3) << QVariant(4);
        QTest::newRow("cell count above the choices") << "batteryCells" << qint64(9) << QVariant(4);
    }
    void anIntegerOutOfRangeLoadsTheDefaultAndSavingGoesOn()
    {
        QFETCH(QString, key);
        QFETCH(qint64, stored);
        env->openStore();
        QVERIFY(StorageUtil::setInt(key, stored).valueOr(false));
        // A valid setting stored next to the bad one shows that loading carries on past the bad
        // value.
        QVERIFY(StorageUtil::setBool(QStringLiteral("useRssi"), false).valueOr(false));
        // The warning has to name the key it came from.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(key));
        AppState state;
        state.init();
        QTEST(state.property(qPrintable(key)), "loaded");
        QCOMPARE(state.useRssi(), false);
        // Saving still works after a bad value was replaced by its default.
        state.updateTrackLineWidth(QStringLiteral("thick"));
        QCOMPARE(StorageUtil::getString(QStringLiteral("trackLineWidth"), {}), QStringLiteral("thick"));
    }

    // A stored threshold the voice page would not take loads its default, with a warning;
    // one it takes loads as stored.
    void aThresholdOutsideThePageLoadsTheDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("loaded");
        QTest::addColumn<bool>("warned");
        // Values of ±1e308 for the speed threshold both fall back to the default of 10.0.
        QTest::newRow("speed 1e308") << "speedAlertThreshold" << 1e308 << 10.0 << true;
        QTest::newRow("speed -1e308") << "speedAlertThreshold" << -1e308 << 10.0 << true;
        QTest::newRow("voltage negative") << "voltageAlertThreshold" << -0.5 << 3.6 << true;
        QTest::newRow("altitude above the largest") << "altitudeAlertThreshold" << 100000.5 << 0.0 << true;
        // The limit is inclusive: 100000.0 loads as stored, while 100000.5 falls back to 0.0.
        QTest::newRow("altitude at the largest") << "altitudeAlertThreshold" << 100000.0 << 100000.0 << false;
        QTest::newRow("voltage taken") << "voltageAlertThreshold" << 3.3 << 3.3 << false;
    }
    void aThresholdOutsideThePageLoadsTheDefault()
    {
        QFETCH(QString, key);
        QFETCH(double, stored);
        QFETCH(double, loaded);
        QFETCH(bool, warned);
        env->openStore();
        QVERIFY(StorageUtil::setDouble(key, stored).valueOr(false));
        // Rows that load the default expect a warning naming the key; accepted rows fail on any
        // warning that names it.
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(key));
        else
            QTest::failOnWarning(QRegularExpression(key));
        AppState state;
        state.init();
        QCOMPARE(state.property(qPrintable(key)).toDouble(), loaded);
    }

    // A change that cannot reach the file (a folder stands in its place, which binds the
    // superuser too) says why in an error toast and goes back to the stored value; once
    // the file takes writes again, changes are stored.
    void aSettingThatCannotBeStoredSaysWhyAndShowsTheStoredValue()
    {
        env->openStore();
        // The toast text is checked in English, so the locale is fixed to en_US.
        env->useLocale(QStringLiteral("en_US"));
        AppState state;
        state.init();
        state.updateBatteryCells(6);
        // The 6 must be stored before the file is replaced, because it is the value the failure
        // below falls back to.
        StorageUtil::flush();
        QTRY_COMPARE(StorageUtil::getInt(QStringLiteral("batteryCells"), 0), 6);
        const QString file = StorageUtil::fileName();
        QVERIFY(QFile::remove(file));
        // A folder now sits at the file's path, so writes to it fail.
        QVERIFY(QDir().mkpath(file + QStringLiteral("/blocker")));
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);

        state.updateBatteryCells(3);
        QCOMPARE(state.batteryCells(), 3); // shown at once, until the file says otherwise
        // The failure arrives later, from the write that left the GUI thread, so the test waits
        // for the toast.
        QTRY_COMPARE(toasts.count(), 1);
        // Argument 0 of toastRequested is the kind and argument 2 is the message text.
        QCOMPARE(toasts.at(0).at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);
        const QString message = toasts.at(0).at(2).toString();
        QVERIFY2(message.startsWith(QStringLiteral("The setting could not be saved: cannot write ")), qPrintable(message));
        // The message must contain the path that could not be written.
        QVERIFY2(message.contains(file), qPrintable(message));
        // Once the failure is reported, both the property and the store return to the stored 6.
        QCOMPARE(state.batteryCells(), 6);
        QCOMPARE(StorageUtil::getInt(QStringLiteral("batteryCells"), 0), 6);

        QVERIFY(QDir(file).removeRecursively());
        state.updateBatteryCells(5);
        const auto stored = [&file] {
            QFile written(file);
            // Checks the raw file text, so it relies on the writer putting a space after the
            // colon.
            return written.open(QIODevice::ReadOnly) && written.readAll().contains("\"batteryCells\": 5");
        };
        QTRY_VERIFY(stored());
        // The write that succeeds raises no new toast.
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(state.batteryCells(), 5);
    }

    void connectionStateLoadsDefaultsAndStoresEdits()
    {
        env->openStore();
        ConnectionState state;
        // onInit loads the defaults shown below and writes none of them; ports are held as
        // strings.
        state.onInit();
        QCOMPARE(state.tcpHost(), QStringLiteral("192.168.1.1"));
        QCOMPARE(state.tcpPort(), QStringLiteral("14550"));
        QCOMPARE(state.udpHost(), QStringLiteral("192.168.1.1"));
        QCOMPARE(state.udpPort(), QStringLiteral("14550"));
        QCOMPARE(state.serialPort(), QString());
        QCOMPARE(state.serialBaudRate(), 115200);
        QCOMPARE(env->storedEntries(), QVariantMap());

        // The port "abc" is stored exactly as given. Each edit is stored under a connection_ key,
        // and the baud rate becomes a qlonglong.
        state.setTcpPort(QStringLiteral("abc"));
        state.setUdpHost(QStringLiteral("10.0.0.2"));
        state.setSerialPort(QStringLiteral("/dev/ttyUSB0"));
        state.setSerialBaudRate(57600);
        const QVariantMap expected{{QStringLiteral("connection_tcp_port"), QStringLiteral("abc")},
                                   {QStringLiteral("connection_udp_host"), QStringLiteral("10.0.0.2")},
                                   {QStringLiteral("connection_serial_port"), QStringLiteral("/dev/ttyUSB0")},
                                   {QStringLiteral("connection_serial_baudrate"), qlonglong(57600)}};
        QCOMPARE(env->storedEntries(), expected);

        state.setIsConnected(true);
        state.setConnectionType(AppEnums::ConnectionType::tcp);
        // reset clears the live connection flag and type, but leaves the stored entries and the
        // edited fields as they were.
        state.reset();
        QCOMPARE(state.isConnected(), false);
        QCOMPARE(state.connectionType(), AppEnums::ConnectionType::none);
        QCOMPARE(env->storedEntries(), expected);
        QCOMPARE(state.tcpPort(), QStringLiteral("abc"));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
