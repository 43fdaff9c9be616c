/*
 * Keeps one process-wide QSettings over a JSON file, registered as a custom QSettings format, and
 * checks the kind of every value it reads. The set* calls write the file at once on the caller's
 * thread. store() changes memory only and queues a sync on a single-thread pool; store() calls
 * made before that sync starts share it, and their callbacks are posted back to the application's
 * thread. init() must succeed before reads give anything but defaults; write() and store() call it
 * themselves, and close() flushes before dropping the handle.
 */
#include "storage_util.h"

#include "log_util.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    // A missing or blank file reads as an empty map, so a fresh store is not a format error.
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A parse error or a top-level array makes QSettings report FormatError, which init() answers
    // by moving the file aside.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    map = document.object().toVariantMap();
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Indented);
    // A short write counts as a failure, so sync() leaves an error status.
    return device.write(bytes) == bytes.size();
}

QSettings::Format jsonFormat()
{
    // Registered once, on the first call; every QSettings of the store uses this same format
    // value.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

std::unique_ptr<QSettings> &prefs()
{
    // Null until init() succeeds; close() resets it.
    static std::unique_ptr<QSettings> handle;
    return handle;
}

// One writer thread, so that writes of the file never overtake each other.
QThreadPool &writer()
{
    // Created once and never deleted in this file.
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return *pool;
}

// Set while a write of the file waits in the writer; later values ride along with it.
std::atomic_bool writeQueued{false};

// Those waiting for the next write of the file to start and end. A write takes the
// waiting ones as it starts: what they stored is in memory by then, so in that write.
std::mutex waitingLock;
std::vector<StorageUtil::Done> waiting;

// A second QSettings on the same file shares the first one's pending changes, so its
// sync on the worker writes what the GUI thread set. Its end is told on the GUI thread.
void writeInBackground(const QString &path)
{
    // If a write is already queued and not yet started, it will also write this value. Three
    // store() calls before the worker starts give one task.
    if (writeQueued.exchange(true))
        return;
    writer().start([path] {
        std::vector<StorageUtil::Done> done;
        {
            const std::lock_guard lock(waitingLock);
            // Cleared under the lock before syncing. A store() from now on queues a new task,
            // which runs after this one on the single thread, and its callback waits for that
            // task.
            writeQueued = false;
            done = std::exchange(waiting, {});
        }
        QSettings settings(path, jsonFormat());
        settings.sync();
        const bool written = settings.status() == QSettings::NoError;
        if (!written)
            LogUtil::w(QStringLiteral("Settings could not be written: ") + path);
        // Without an application object the callbacks are dropped.
        if (QCoreApplication *app = QCoreApplication::instance(); app && !done.empty())
            QMetaObject::invokeMethod(
                app,
                [written, path, done = std::move(done)] {
                    const nimbrel::Result<void> result =
                        written ? nimbrel::success()
                                : nimbrel::Result<void>(nimbrel::Error{QStringLiteral("cannot write %1").arg(path)});
                    for (const StorageUtil::Done &each : done)
                        each(result);
                },
                Qt::QueuedConnection);
    });
}

// Resolved on every open, so the location follows XDG_CONFIG_HOME.
QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Nimbrel/nimbrel.json");
}

std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(settingsPath(), jsonFormat());
}

// A file that is not a settings object is kept beside the store, and the store starts empty.
void quarantine(const QString &path)
{
    // The suffix carries the time to the second, so successive bad files get different names.
    const QString aside = path + QStringLiteral(".unreadable-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(path, aside);
    LogUtil::w(QStringLiteral("设置文件无法读取，已移至 ") + aside);
}

// Values set in memory keep their C++ type, while values read back from JSON may be doubles. So an
// integer key accepts a whole double such as 3.0 but not 3.5, and a double key accepts integers. A
// bool key takes only a real bool, not 1 or "true". A list matches only if every item is a string;
// an empty list matches.
bool kindMatches(const QVariant &value, QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Bool:
        return value.typeId() == QMetaType::Bool;
    case QMetaType::QString:
        return value.typeId() == QMetaType::QString;
    case QMetaType::LongLong:
        return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
               || (value.typeId() == QMetaType::Double && value.toDouble() == qint64(value.toDouble()));
    case QMetaType::Double:
        return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong
               || value.typeId() == QMetaType::Int;
    case QMetaType::QStringList: {
        if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
            return false;
        const QVariantList items = value.toList();
        return std::all_of(items.begin(), items.end(),
                           [](const QVariant &item) { return item.typeId() == QMetaType::QString; });
    }
    default:
        return false;
    }
}

} // namespace

nimbrel::Result<void> StorageUtil::init()
{
    // Opening is idempotent; a store that is already open is kept.
    if (prefs())
        return nimbrel::success();
    auto settings = openSettings();
    // Only a format error leads to quarantine and one reopen; any other failing status returns an
    // error.
    if (settings->status() == QSettings::FormatError) {
        quarantine(settings->fileName());
        settings = openSettings();
    }
    if (settings->status() != QSettings::NoError)
        return nimbrel::Error{QStringLiteral("无法打开设置存储: ") + settings->fileName()};
    const QString dir = QFileInfo(settings->fileName()).absolutePath();
    // The folder is made here so that later syncs can create the file.
    if (!QDir().mkpath(dir))
        return nimbrel::Error{QStringLiteral("无法创建设置目录: ") + dir};
    // The handle is published only after every check has passed.
    prefs() = std::move(settings);
    return nimbrel::success();
}

bool StorageUtil::isOpen()
{
    return prefs() != nullptr;
}

QString StorageUtil::fileName()
{
    // When the store is closed, this gives the path the store would open.
    return prefs() ? prefs()->fileName() : settingsPath();
}

void StorageUtil::close()
{
    // Queued syncs must finish before the handle and its pending changes go away.
    flush();
    prefs().reset();
}

void StorageUtil::flush()
{
    // Waits for queued and running tasks; their callbacks still arrive later, on the application's
    // thread.
    writer().waitForDone();
}

std::optional<QVariant> StorageUtil::read(const QString &key, QMetaType::Type type)
{
    // A closed store reads as absent, so every getter returns its default.
    if (!prefs())
        return std::nullopt;
    const QVariant value = prefs()->value(key);
    if (!value.isValid())
        return std::nullopt;
    if (!kindMatches(value, type)) {
        LogUtil::w(QStringLiteral("设置项类型不符，使用默认值: ") + key);
        return std::nullopt;
    }
    return value;
}

bool StorageUtil::getBool(const QString &key, bool defaultValue)
{
    const auto value = read(key, QMetaType::Bool);
    return value ? value->toBool() : defaultValue;
}

QString StorageUtil::getString(const QString &key, const QString &defaultValue)
{
    const auto value = read(key, QMetaType::QString);
    return value ? value->toString() : defaultValue;
}

qint64 StorageUtil::getInt(const QString &key, qint64 defaultValue)
{
    const auto value = read(key, QMetaType::LongLong);
    return value ? value->toLongLong() : defaultValue;
}

double StorageUtil::getDouble(const QString &key, double defaultValue)
{
    const auto value = read(key, QMetaType::Double);
    return value ? value->toDouble() : defaultValue;
}

QStringList StorageUtil::getStringList(const QString &key)
{
    const auto value = read(key, QMetaType::QStringList);
    // There is no default here: absence or a wrong kind gives an empty list.
    return value ? value->toStringList() : QStringList();
}

bool StorageUtil::contains(const QString &key)
{
    return prefs() && prefs()->contains(key);
}

nimbrel::Result<bool> StorageUtil::write(const QString &key, const QVariant &value)
{
    // Opens the store on demand and passes on the opening error's text.
    if (const auto opened = init(); !opened)
        return nimbrel::Error{opened.error()};
    prefs()->setValue(key, value);
    // The sync is synchronous on the caller's thread. A failed sync gives false, not an error.
    prefs()->sync();
    return prefs()->status() == QSettings::NoError;
}

void StorageUtil::store(const QString &key, const QVariant &value, Done done)
{
    // An opening failure is both logged and given to `done`.
    if (const auto opened = init(); !opened) {
        LogUtil::w(opened.error());
        if (done)
            done(nimbrel::Error{opened.error()});
        return;
    }
    prefs()->setValue(key, value);
    // The callback is queued before the write is requested, so the next write to start takes it
    // together with this value.
    if (done) {
        const std::lock_guard lock(waitingLock);
        waiting.push_back(std::move(done));
    }
    writeInBackground(prefs()->fileName());
}

void StorageUtil::restore(const QString &key, const QVariant &value)
{
    // Changes memory only and queues no write; it does nothing when the store is closed.
    if (prefs())
        prefs()->setValue(key, value);
}

nimbrel::Result<bool> StorageUtil::setBool(const QString &key, bool value)
{
    return write(key, value);
}

nimbrel::Result<bool> StorageUtil::setString(const QString &key, const QString &value)
{
    return write(key, value);
}

nimbrel::Result<bool> StorageUtil::setInt(const QString &key, qint64 value)
{
    return write(key, value);
}

nimbrel::Result<bool> StorageUtil::setDouble(const QString &key, double value)
{
    return write(key, value);
}

nimbrel::Result<bool> StorageUtil::setStringList(const QString &key, const QStringList &value)
{
    return write(key, value);
}
