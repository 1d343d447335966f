#pragma once

// Result<T>: either a value or an Error with a message a person can read.
//
// Operations that can fail on outside input (a file that is not a property list, an archive
// with a bad reference) answer a Result instead of throwing, so a caller decides what a failure
// means. Result<void> carries success or an Error only.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace foundation {

struct Error {
    std::string message;
};

template <class T> class Result {
public:
    Result(const T& value)
        : m_storage(std::in_place_index<0>, value)
    {
    }
    Result(T&& value)
        : m_storage(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_storage(std::in_place_index<1>, std::move(error))
    {
    }

    static Result failure(std::string message) { return Result(Error { std::move(message) }); }

    bool ok() const { return m_storage.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only valid when ok().
    T& value() &
    {
        assert(ok() && "Result::value() on an error");
        return std::get<0>(m_storage);
    }
    const T& value() const&
    {
        assert(ok() && "Result::value() on an error");
        return std::get<0>(m_storage);
    }
    T&& value() &&
    {
        assert(ok() && "Result::value() on an error");
        return std::get<0>(std::move(m_storage));
    }

    // The value, or `fallback` on an error.
    T valueOr(T fallback) const& { return ok() ? std::get<0>(m_storage) : std::move(fallback); }

    // The error; only valid when !ok().
    const Error& error() const
    {
        assert(!ok() && "Result::error() on a success");
        return std::get<1>(m_storage);
    }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

private:
    std::variant<T, Error> m_storage;
};

template <> class Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_failed(true)
        , m_error(std::move(error))
    {
    }

    static Result failure(std::string message) { return Result(Error { std::move(message) }); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    const Error& error() const
    {
        assert(!ok() && "Result::error() on a success");
        return m_error;
    }

private:
    bool m_failed { false };
    Error m_error;
};

} // namespace foundation
