#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace examora::quiz {

/**
 * The calls of a quiz window that may wait for the learner: a box, a dialog, or a booking that may
 * ask "Database is busy! Try again?". The window's clock keeps ticking meanwhile; a tick must not
 * finish the exercise under the feet of the waiting handler, so it looks at waiting(). Afterwards the
 * handler asks whether it may go on: the window may be closing, or a time limit reached meanwhile
 * has finished the exercise (which mayGoOn does then).
 */
class ModalCalls
{
public:
    /** mayGoOn is asked after a call: false when the handler must stop. */
    explicit ModalCalls(std::function<bool()> mayGoOn) : m_mayGoOn(std::move(mayGoOn)) {}
    ModalCalls(const ModalCalls &) = delete;
    ModalCalls &operator=(const ModalCalls &) = delete;

    /** A call is waiting for the learner. */
    bool waiting() const { return m_depth > 0; }
    bool mayGoOn() const { return m_mayGoOn(); }

    /** Marks one waiting call for as long as it lives. */
    class Scope
    {
    public:
        explicit Scope(ModalCalls &calls) : m_calls(calls) { ++m_calls.m_depth; }
        ~Scope() { --m_calls.m_depth; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        ModalCalls &m_calls;
    };

    /**
     * Runs call, then asks whether the handler may go on. A call that failed (false, or nothing) is
     * passed on as it is without asking: it has said all there is. Otherwise the result is the call's
     * when the handler may go on, and false or nothing when it must stop: a bool stays a bool, an
     * optional stays an optional, any other value comes in an optional, and no value gives a bool.
     */
    template <typename Call> auto operator()(Call &&call)
    {
        using R = std::invoke_result_t<Call>;
        if constexpr (std::is_void_v<R>) {
            only(std::forward<Call>(call));
            return mayGoOn();
        } else if constexpr (std::is_same_v<R, bool>) {
            return only(std::forward<Call>(call)) && mayGoOn();
        } else if constexpr (IsOptional<R>::value) {
            R result = only(std::forward<Call>(call));
            if (!result || !mayGoOn())
                return R();
            return result;
        } else {
            std::optional<R> result(only(std::forward<Call>(call)));
            if (!mayGoOn())
                return std::optional<R>();
            return result;
        }
    }

    /** Runs call without asking afterwards, for the steps that decide themselves what follows. */
    template <typename Call> decltype(auto) only(Call &&call)
    {
        Scope scope(*this);
        return std::forward<Call>(call)();
    }

private:
    template <typename T> struct IsOptional : std::false_type
    {
    };
    template <typename T> struct IsOptional<std::optional<T>> : std::true_type
    {
    };

    std::function<bool()> m_mayGoOn;
    int m_depth = 0;
};

} // namespace examora::quiz
