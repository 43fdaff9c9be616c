#include "persisted_settings.h"

#include "log_util.h"
#include "storage_util.h"

#include <QColor>
#include <QMetaProperty>

namespace {

QMetaProperty propertyOf(const QObject *owner, const char *name)
{
    const QMetaObject *meta = owner->metaObject();
    return meta->property(meta->indexOfProperty(name));
}

QVariant readStored(const QMetaProperty &property, const PersistedSetting &setting)
{
    const QString key = QString::fromLatin1(setting.key);
    if (property.isEnumType()) {
        const qint64 index = StorageUtil::getInt(key, setting.loadDefault.toInt());
        if (!property.enumerator().valueToKey(int(index))) {
            LogUtil::w(QStringLiteral("设置值超出范围，使用默认值: ") + key);
            return setting.loadDefault;
        }
        return QVariant(int(index));
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return StorageUtil::getBool(key, setting.loadDefault.toBool());
    case QMetaType::QString:
        return StorageUtil::getString(key, setting.loadDefault.toString());
    case QMetaType::Int:
        return int(StorageUtil::getInt(key, setting.loadDefault.toInt()));
    case QMetaType::Double:
        return StorageUtil::getDouble(key, setting.loadDefault.toDouble());
    case QMetaType::QColor:
        return QColor::fromRgba(QRgb(StorageUtil::getInt(key, setting.loadDefault.value<QColor>().rgba())));
    case QMetaType::QStringList: {
        const QStringList list = StorageUtil::getStringList(key);
        return list.isEmpty() ? setting.loadDefault : QVariant(list);
    }
    default:
        Q_ASSERT_X(false, "PersistedSettings", "unsupported setting kind");
        return setting.loadDefault;
    }
}

void writeStored(const QString &key, const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::Bool:
        StorageUtil::setBool(key, stored.toBool());
        break;
    case QMetaType::QString:
        StorageUtil::setString(key, stored.toString());
        break;
    case QMetaType::Double:
        StorageUtil::setDouble(key, stored.toDouble());
        break;
    case QMetaType::QStringList:
        StorageUtil::setStringList(key, stored.toStringList());
        break;
    default:
        StorageUtil::setInt(key, stored.toLongLong());
        break;
    }
}

// Writes one setting when its property notifies.
class SettingWriter : public QObject
{
    Q_OBJECT

public:
    SettingWriter(QObject *owner, QMetaProperty property, QString key)
        : QObject(owner), m_property(property), m_key(std::move(key))
    {
        const int slot = metaObject()->indexOfSlot("write()");
        QObject::connect(owner, property.notifySignal(), this, metaObject()->method(slot));
    }

public slots:
    void write() { writeStored(m_key, PersistedSettings::storedForm(m_property.read(parent()))); }

private:
    QMetaProperty m_property;
    QString m_key;
};

} // namespace

void PersistedSettings::load(QObject *owner, std::span<const PersistedSetting> settings)
{
    for (const PersistedSetting &setting : settings) {
        const QMetaProperty property = propertyOf(owner, setting.property);
        property.write(owner, readStored(property, setting));
    }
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
