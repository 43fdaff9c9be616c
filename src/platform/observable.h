#pragma once

#include <QtGlobal>
#include <cmath>
#include <concepts>
#include <utility>

namespace nimbrel {

// When an assignment tells the listeners.
enum class Notify {
    OnChangeOrFirst, // a different value, and the first assignment after creation even when equal
    OnChange,        // a different value only
    Always,          // every assignment (immutable records replaced by an equal copy)
};

template <typename T>
bool sameValue(const T &a, const T &b)
{
    if constexpr (std::floating_point<T>)
        return a == b || (std::isnan(a) && std::isnan(b));
    else
        return a == b;
}

// One observable field; the owner emits its NOTIFY signal when assign() says so.
template <typename T, Notify Policy = Notify::OnChangeOrFirst>
class Observable
{
public:
    Observable() = default;
    template <typename... Args>
    explicit Observable(Args &&...args) : m_value(std::forward<Args>(args)...) {}

    const T &get() const { return m_value; }

    bool assign(const T &value)
    {
        bool notify = true;
        if constexpr (Policy == Notify::OnChange)
            notify = !sameValue(m_value, value);
        else if constexpr (Policy == Notify::OnChangeOrFirst)
            notify = !m_assigned || !sameValue(m_value, value);
        m_assigned = true;
        m_value = value;
        return notify;
    }

    // The value to change in place (a list that grows, an entry replaced); the owner
    // emits the NOTIFY signal itself, as every such edit is a change.
    T &edit()
    {
        m_assigned = true;
        return m_value;
    }

private:
    T m_value{};
    bool m_assigned = false;
};

} // namespace nimbrel

// Declares a Q_PROPERTY `name` with NOTIFY `nameChanged`, its getter and a C++ `setter`
// that applies the policy and gives back the value it set. The property has no WRITE and
// the setter is no method of the meta-object: views read it and change it only through
// the owner's methods. Code that writes by name uses nimbrel::writeProperty, which finds
// through the class info the setter's private invokable twin `_write_<setter>`; QML sees
// no private method (the twin gives back a copy: the meta-object system passes no
// references back). Use inside a Q_OBJECT class; leaves the access at private. Types
// with commas need an alias.
#define NIMBREL_OBSERVABLE_P(Policy, Type, name, setter, ...)                                 \
    Q_PROPERTY(Type name READ name NOTIFY name##Changed)                                     \
    Q_CLASSINFO("nimbrel.setter." #name, #setter)                                            \
public:                                                                                       \
    const Type &name() const { return m_##name.get(); }                                       \
    Type setter(const Type &value)                                                            \
    {                                                                                         \
        if (m_##name.assign(value))                                                           \
            Q_EMIT name##Changed();                                                           \
        return m_##name.get();                                                                \
    }                                                                                         \
    Q_SIGNAL void name##Changed();                                                            \
                                                                                              \
private:                                                                                      \
    Q_INVOKABLE Type _write_##setter(const Type &value) { return setter(value); }            \
    ::nimbrel::Observable<Type, ::nimbrel::Notify::Policy> m_##name{__VA_ARGS__};

#define NIMBREL_OBSERVABLE(Type, name, setter, ...) \
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, Type, name, setter, __VA_ARGS__)

// As NIMBREL_OBSERVABLE_P, but read-only from outside: no WRITE, and the setter is
// private to the owner (a value that must stay in step with other state of the owner).
#define NIMBREL_OBSERVABLE_RO_P(Policy, Type, name, setter, ...)                              \
    Q_PROPERTY(Type name READ name NOTIFY name##Changed)                                     \
public:                                                                                       \
    const Type &name() const { return m_##name.get(); }                                       \
    Q_SIGNAL void name##Changed();                                                            \
                                                                                              \
private:                                                                                      \
    void setter(const Type &value)                                                            \
    {                                                                                         \
        if (m_##name.assign(value))                                                           \
            Q_EMIT name##Changed();                                                           \
    }                                                                                         \
    ::nimbrel::Observable<Type, ::nimbrel::Notify::Policy> m_##name{__VA_ARGS__};
