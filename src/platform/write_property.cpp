/*
 * Writes a QObject property by name in one of two ways: directly when the property is writable, or
 * otherwise through a setter found by reflection. That setter is named by a class info entry
 * "nimbrel.setter.<property>". The method actually called is "_write_" followed by the info's
 * value, and it must take exactly one parameter of the property's type. Before that call, the
 * value is converted to the property's type, or passed through unchanged for a QVariant property.
 */
#include "write_property.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

namespace {

QMetaProperty propertyOf(const QMetaObject *meta, const char *name)
{
    // A name that is not a property gives index -1 and so an invalid QMetaProperty, which both
    // callers test.
    return meta->property(meta->indexOfProperty(name));
}

// The observable's setter: the private twin of the one its class info names, taking one
// value of the property's type.
QMetaMethod setterOf(const QMetaObject *meta, const char *name)
{
    const QMetaType type = propertyOf(meta, name).metaType();
    // For a property "speed" the looked-up class info is "nimbrel.setter.speed".
    const int info = meta->indexOfClassInfo(QByteArray("nimbrel.setter.").append(name).constData());
    if (info < 0)
        return {};
    // If that info's value is "setSpeed", the method searched for is "_write_setSpeed".
    const QByteArray setter = QByteArray("_write_").append(meta->classInfo(info).value());
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == setter && method.parameterCount() == 1 && method.parameterMetaType(0) == type)
            return method;
    }
    return {};
}

// The value as the property's own type; an enumeration from its number too.
QVariant converted(const QMetaProperty &property, const QVariant &value)
{
    // An enumeration whose storage is int-sized is built straight from the number's bits, so 2
    // becomes the enumerator whose value is 2.
    if (property.isEnumType() && value.canConvert<int>() && property.metaType().sizeOf() == sizeof(int)) {
        const int number = value.toInt();
        return QVariant(property.metaType(), &number);
    }
    QVariant result = value;
    // A failed conversion returns an invalid variant, which writeProperty turns into false.
    return result.convert(property.metaType()) ? result : QVariant();
}

} // namespace

namespace nimbrel {

bool writeProperty(QObject *object, const char *name, const QVariant &value)
{
    const QMetaObject *meta = object->metaObject();
    const QMetaProperty property = propertyOf(meta, name);
    if (!property.isValid())
        return false;
    // The writable path hands the value over unconverted and leaves conversion to
    // QMetaProperty::write.
    if (property.isWritable())
        return property.write(object, value);
    const QMetaMethod setter = setterOf(meta, name);
    if (!setter.isValid())
        return false;
    // A property that holds any value takes the variant itself.
    if (property.metaType() == QMetaType::fromType<QVariant>())
        return setter.invoke(object, Qt::DirectConnection, Q_ARG(QVariant, value));
    const QVariant argument = converted(property, value);
    return argument.isValid()
           && setter.invoke(object, Qt::DirectConnection,
                            QGenericArgument(argument.metaType().name(), argument.constData()));
}

bool canWriteProperty(const QObject *object, const char *name)
{
    const QMetaObject *meta = object->metaObject();
    const QMetaProperty property = propertyOf(meta, name);
    // Only the property and a way to write it are checked; whether a given value would convert is
    // known only when writing.
    return property.isValid() && (property.isWritable() || setterOf(meta, name).isValid());
}

} // namespace nimbrel
