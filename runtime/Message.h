#pragma once

// Message dispatch for the methods that can be replaced at run time.
//
// Most calls in this code base are plain C++ calls. The few methods that a
// loaded library may replace are sent through the runtime instead: the
// owning layer defines them on its class object, callers send them by
// selector, and a library hooks them on any class of the chain.
//
//     runtime::Class& controller = runtime.registerClass("UIViewController", "UIResponder");
//     runtime::defineMethod<void(bool)>(controller, "viewDidAppear:",
//         [](runtime::Object& self, bool animated) { ... });
//
//     runtime::send<void(bool)>(object, "viewDidAppear:", true);
//
//     runtime::Implementation<void(bool)> previous;
//     runtime::hookMessage<void(bool)>(controller, "viewDidAppear:",
//         [&previous](runtime::Object& self, bool animated) {
//             ... // own work, then the implementation that was in place
//             previous(self, animated);
//         },
//         &previous);
//
// The signature is part of every call: sending or hooking a selector with a
// signature other than the one it was defined with throws std::logic_error
// naming the selector and both signatures. send<void>(object, "sel") is short
// for send<void()>(object, "sel").

#include "runtime/Class.h"
#include "runtime/Object.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace runtime {

[[noreturn]] void throwUnrecognizedSelector(const Class& cls, std::string_view selector);
[[noreturn]] void throwInheritedSignatureMismatch(const Class& cls, std::string_view selector,
    const Method& inherited, const std::type_info& requested);

// True when the object's class or one of its ancestors has the selector.
inline bool respondsToSelector(const Object& receiver, std::string_view selector)
{
    return receiver.objectClass().lookup(selector) != nullptr;
}

// Defines (or redefines) the class's own implementation of the selector. An
// override must keep the signature of the inherited method.
template <class Signature>
void defineMethod(Class& cls, std::string_view selector, Implementation<Signature> implementation)
{
    if (const Method* inherited = cls.lookup(selector);
        inherited != nullptr && inherited->signature() != typeid(Signature))
        throwInheritedSignatureMismatch(cls, selector, *inherited, typeid(Signature));
    cls.setMethod(selector, Method::make<Signature>(std::move(implementation)));
}

// Sends the selector to an object of the class, starting the lookup at that
// class (the object may be of a subclass). Unknown selectors throw
// std::logic_error, as an unrecognised selector raises on the phone.
template <class T, class... CallArgs>
typename SignatureTraits<SignatureOf<T>>::Result sendFrom(
    const Class& cls, Object& receiver, std::string_view selector, CallArgs&&... args)
{
    const Method* method = cls.lookup(selector);
    if (method == nullptr)
        throwUnrecognizedSelector(cls, selector);
    return method->as<SignatureOf<T>>(selector)(receiver, std::forward<CallArgs>(args)...);
}

// Sends the selector to the object: looks it up along the object's class chain
// and calls the implementation found.
template <class T, class... CallArgs>
typename SignatureTraits<SignatureOf<T>>::Result send(
    Object& receiver, std::string_view selector, CallArgs&&... args)
{
    return sendFrom<T>(receiver.objectClass(), receiver, selector, std::forward<CallArgs>(args)...);
}

namespace detail {

template <class Signature> struct Inherited;

// The implementation inherited from the superclass, looked up when it is
// called, so a replacement installed on the superclass later is still reached.
template <class R, class... Args> struct Inherited<R(Args...)> {
    static Implementation<R(Args...)> from(
        std::shared_ptr<Class> superclass, std::string_view selector)
    {
        return [superclass = std::move(superclass), selector = std::string(selector)](
                   Object& self, Args... args) -> R {
            return sendFrom<R(Args...)>(*superclass, self, selector, std::forward<Args>(args)...);
        };
    }
};

} // namespace detail

// Installs the replacement as the class's own implementation of the selector
// and stores in *previous the implementation that was in place for that class:
// its own one, or else the one it inherits (which then always reaches the
// superclass's current implementation). *previous is left empty when nothing
// answered the selector. previous may be null when the caller needs no
// previous implementation.
template <class Signature>
void hookMessage(Class& cls, std::string_view selector, Implementation<Signature> replacement,
    Implementation<Signature>* previous)
{
    Implementation<Signature> old;
    if (const Method* own = cls.ownMethod(selector)) {
        old = own->as<Signature>(selector);
    } else if (const Method* inherited = cls.lookup(selector)) {
        if (inherited->signature() != typeid(Signature))
            throwInheritedSignatureMismatch(cls, selector, *inherited, typeid(Signature));
        old = detail::Inherited<Signature>::from(cls.superclassPointer(), selector);
    }
    cls.setMethod(selector, Method::make<Signature>(std::move(replacement)));
    if (previous != nullptr)
        *previous = std::move(old);
}

} // namespace runtime
