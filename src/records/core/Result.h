#pragma once

#include <optional>
#include <utility>

#include <QString>

namespace examora::records {

/** Why the training records refused a call. Nothing has been shown: the caller decides what the user sees. */
struct RecordsError
{
    enum class Kind
    {
        Engine, ///< the database, or a check of the records, refused
        Busy,   ///< another program held the database through every try, and trying again was not wanted
    };

    Kind kind = Kind::Engine;
    /**
     * Engine: the database's own message with its code ("no such table: Dat (1). "), or one of ours;
     * empty when the work gave up on its own and there is nothing to tell. Busy: "Database is busy!
     * Try again?" in the interface language of the moment.
     */
    QString message;
};

/**
 * What a call on the training records gave: its value, or why there is none. A call that succeeded
 * may still carry a notice the user should hear of (a damaged counter was repaired on the way).
 * It reads like std::optional.
 */
template <typename T> class Result
{
public:
    Result(T value, QString notice = {}) : m_value(std::move(value)), m_notice(std::move(notice)) {}
    Result(RecordsError error) : m_error(std::move(error)) {}

    bool ok() const { return m_value.has_value(); }
    bool has_value() const { return ok(); }
    explicit operator bool() const { return ok(); }

    const T &operator*() const & { return *m_value; }
    T &operator*() & { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }
    /** The value; throws std::bad_optional_access when the call failed. */
    const T &value() const & { return m_value.value(); }
    T value() && { return std::move(m_value).value(); }

    /** Why the call failed; meaningless when it succeeded. */
    const RecordsError &error() const { return m_error; }
    const QString &notice() const { return m_notice; }

private:
    std::optional<T> m_value;
    RecordsError m_error;
    QString m_notice;
};

/** A call that gives nothing but success or an error. */
template <> class Result<void>
{
public:
    /** Success, with a notice when there is one. */
    explicit Result(QString notice = {}) : m_notice(std::move(notice)) {}
    Result(RecordsError error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    const RecordsError &error() const { return m_error; }
    const QString &notice() const { return m_notice; }

    /** The value a successful call produced, with this call's notice; this call's error when it failed. */
    template <typename T> Result<T> with(T value) const
    {
        if (m_failed)
            return Result<T>(m_error);
        return Result<T>(std::move(value), m_notice);
    }

private:
    RecordsError m_error;
    QString m_notice;
    bool m_failed = false;
};

} // namespace examora::records
