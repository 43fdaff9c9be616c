/*
 * Binds QObject properties to store keys through a settings table. load reads each key by the
 * property's type, rejects out-of-range ints, doubles and unnamed enums, and writes the property.
 * persistChanges then gives each property a SettingWriter child that stores every notified change.
 * On the way out, storedForm and storedKind turn colours, enums and integers into 64-bit integers.
 * Writes finish asynchronously, and a failed one rolls both the store entry and the property back
 * to the last value known to be stored.
 */
#include "persisted_settings.h"

#include "log_util.h"
#include "storage_util.h"
#include "translator.h"
#include "ui_util.h"
#include "write_property.h"

#include <QColor>
#include <QMetaProperty>
#include <QPointer>
#include <limits>
#include <optional>

namespace {

QMetaProperty propertyOf(const QObject *owner, const char *name)
{
    const QMetaObject *meta = owner->metaObject();
    // An unknown name gives index -1, and with it an invalid QMetaProperty.
    return meta->property(meta->indexOfProperty(name));
}

// The stored integer, or none when an int cannot hold it (it is not cut into range).
std::optional<int> readInt(const QString &key, int loadDefault)
{
    const qint64 value = StorageUtil::getInt(key, loadDefault);
    // A stored 3000000000 is above int's maximum of 2147483647.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

bool allows(const PersistedSetting &setting, double value)
{
    // A setting with no range accepts anything, and the bounds are inclusive: batteryCells 8
    // loads, while 9 falls back to 4.
    return !setting.allowed || (value >= setting.allowed->min && value <= setting.allowed->max);
}

QVariant outOfRange(const QString &key, const PersistedSetting &setting)
{
    LogUtil::w(QStringLiteral("设置值超出范围，使用默认值: ") + key);
    return setting.loadDefault;
}

QVariant readStored(const QMetaProperty &property, const PersistedSetting &setting)
{
    const QString key = QString::fromLatin1(setting.key);
    if (property.isEnumType()) {
        const std::optional<int> index = readInt(key, setting.loadDefault.toInt());
        // An enum value is kept only if the property's enumerator names it; an unnamed integer
        // loads the default.
        if (!index || !property.enumerator().valueToKey(*index))
            return outOfRange(key, setting);
        return QVariant(*index);
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return StorageUtil::getBool(key, setting.loadDefault.toBool());
    case QMetaType::QString:
        return StorageUtil::getString(key, setting.loadDefault.toString());
    case QMetaType::Int: {
        const std::optional<int> value = readInt(key, setting.loadDefault.toInt());
        return value && allows(setting, *value) ? QVariant(*value) : outOfRange(key, setting);
    }
    case QMetaType::Double: {
        const double value = StorageUtil::getDouble(key, setting.loadDefault.toDouble());
        return allows(setting, value) ? QVariant(value) : outOfRange(key, setting);
    }
    case QMetaType::QColor:
        // Colours are kept as their 32-bit ARGB value, the same form storedForm writes.
        return QColor::fromRgba(QRgb(StorageUtil::getInt(key, setting.loadDefault.value<QColor>().rgba())));
    case QMetaType::QStringList: {
        const QStringList list = StorageUtil::getStringList(key);
        // An empty stored list loads the default, just as a missing one does.
        return list.isEmpty() ? setting.loadDefault : QVariant(list);
    }
    default:
        Q_ASSERT_X(false, "PersistedSettings", "unsupported setting kind");
        return setting.loadDefault;
    }
}

// An integer of any width is kept as a 64-bit one, the other kinds as they are.
QVariant storedKind(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::Double:
    case QMetaType::QStringList:
        return stored;
    default:
        return QVariant(stored.toLongLong());
    }
}

// Writes one setting when its property notifies. A write that does not reach the file
// is told to the operator, and the setting returns to the value the file keeps: the
// change would be gone after a restart.
class SettingWriter : public QObject
{
    Q_OBJECT

public:
    SettingWriter(QObject *owner, QMetaProperty property, QString key)
        : QObject(owner), m_property(property), m_key(std::move(key)), m_stored(property.read(owner))
    {
        const int slot = metaObject()->indexOfSlot("write()");
        // The slot is found by signature because the notify signal is known only as a QMetaMethod.
        QObject::connect(owner, property.notifySignal(), this, metaObject()->method(slot));
    }

public slots:
    void write()
    {
        // Ignores the notification raised while restore writes the old value back into the
        // property.
        if (m_restoring)
            return;
        const QVariant value = m_property.read(parent());
        // The callback may run after the writer is destroyed, hence the QPointer. value is
        // captured, so a later change cannot alter what counts as stored.
        PersistedSettings::store(m_key, value, [self = QPointer(this), value](const nimbrel::Result<void> &written) {
            if (!self)
                return;
            if (written)
                self->m_stored = value;
            else
                self->restore(written.error());
        });
    }

private:
    void restore(const QString &reason)
    {
        LogUtil::w(QStringLiteral("Setting %1 could not be stored: %2").arg(m_key, reason));
        UiUtil::showErrorSnackBar(
            nimbrel::fill(nimbrel::tr(QStringLiteral("settings.save_failed")), {{QStringLiteral("reason"), reason}}));
        // The store entry is reset to m_stored as well as the property, so memory and file agree
        // again.
        StorageUtil::restore(m_key, storedKind(PersistedSettings::storedForm(m_stored)));
        m_restoring = true;
        (void)nimbrel::writeProperty(parent(), m_property.name(), m_stored);
        m_restoring = false;
    }

    QMetaProperty m_property;
    QString m_key;
    QVariant m_stored; // the value the file keeps, as far as this writer knows
    bool m_restoring = false;
};

} // namespace

void PersistedSettings::load(QObject *owner, std::span<const PersistedSetting> settings)
{
    for (const PersistedSetting &setting : settings) {
        const QMetaProperty property = propertyOf(owner, setting.property);
        // A failed property write is only logged; the remaining settings still load.
        if (!nimbrel::writeProperty(owner, setting.property, readStored(property, setting)))
            LogUtil::w(QStringLiteral("设置无法写入: ") + QString::fromLatin1(setting.key));
    }
}

void PersistedSettings::store(const QString &key, const QVariant &value, StorageUtil::Done done)
{
    // The file is written off the GUI thread; `done` hears of it later.
    StorageUtil::store(key, storedKind(storedForm(value)), std::move(done));
}

QVariant PersistedSettings::storedForm(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QColor)
        return qint64(value.value<QColor>().rgba());
    if (value.metaType().flags().testFlag(QMetaType::IsEnumeration))
        return value.toInt();
    if (value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong)
        return value.toLongLong();
    return value;
}

void PersistedSettings::persistChanges(QObject *owner, std::span<const PersistedSetting> settings)
{
    for (const PersistedSetting &setting : settings)
        new SettingWriter(owner, propertyOf(owner, setting.property), QString::fromLatin1(setting.key));
}

#include "persisted_settings.moc"
