#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace nimbrel {

// An error the caller must look at: operations that "fail" or "raise" return one.
struct Error
{
    QString message;
    QString code = {}; // a short tag for callers that tell failures apart
};

// The value of an operation, or why it failed. Never dropped unread: a caller that has no
// use for the outcome says so, and why.
template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return std::get<T>(m_state); }
    T &value() { return std::get<T>(m_state); }
    const T &operator*() const { return value(); }
    const T *operator->() const { return &value(); }
    const QString &error() const { return std::get<Error>(m_state).message; }
    const QString &code() const { return std::get<Error>(m_state).code; }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error->message; }
    const QString &code() const { return m_error->code; }

private:
    std::optional<Error> m_error;
};

inline Result<void> success() { return {}; }

} // namespace nimbrel
