#pragma once

// One entry of a class's method table: an implementation stored without its
// type, together with the signature it was stored under, so a call made with
// another signature is caught at the call instead of misbehaving.
//
// A signature is written as a function type without the receiver:
// void(bool) stands for an implementation std::function<void(Object&, bool)>.

#include "runtime/Forward.h"

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace runtime {

template <class Signature> struct SignatureTraits;

template <class R, class... Args> struct SignatureTraits<R(Args...)> {
    using Result = R;
    using Implementation = std::function<R(Object&, Args...)>;
};

// The callable stored for a selector of the given signature.
template <class Signature>
using Implementation = typename SignatureTraits<Signature>::Implementation;

// Lets callers write send<void>(...) for send<void()>(...).
template <class T> struct SignatureFor {
    using Type = T();
};

template <class R, class... Args> struct SignatureFor<R(Args...)> {
    using Type = R(Args...);
};

template <class T> using SignatureOf = typename SignatureFor<T>::Type;

// Human-readable name of a type ("void (bool)"), for error messages.
std::string typeName(const std::type_info&);

class Method {
public:
    template <class Signature> static Method make(Implementation<Signature> implementation)
    {
        return Method(std::any(std::move(implementation)), typeid(Signature));
    }

    const std::type_info& signature() const { return *m_signature; }
    std::string signatureName() const { return typeName(*m_signature); }

    // The implementation; throws std::logic_error naming the selector and both
    // signatures when it was stored under another signature.
    template <class Signature> const Implementation<Signature>& as(std::string_view selector) const
    {
        if (*m_signature != typeid(Signature))
            throwSignatureMismatch(selector, typeid(Signature));
        return *std::any_cast<Implementation<Signature>>(&m_implementation);
    }

private:
    Method(std::any implementation, const std::type_info& signature)
        : m_implementation(std::move(implementation))
        , m_signature(&signature)
    {
    }

    [[noreturn]] void throwSignatureMismatch(
        std::string_view selector, const std::type_info& requested) const;

    std::any m_implementation;
    const std::type_info* m_signature;
};

} // namespace runtime
