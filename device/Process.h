#pragma once

// One simulated process: a bundle identifier, a main run loop, an in-process
// notification centre, a runtime with the classes loaded in it, the libraries
// loaded into it, and per-process objects (local<T>()).
//
// Process::current() is the process whose code is running now. The device
// sets it around everything it delivers into a process (a launch, a timer, a
// Darwin callback, a touch through run()), so class-level operations find
// their process without a global of their own. Processes are made and
// terminated by their Device; terminating one drops its objects, pending
// work and observers, and a later launch starts afresh.

#include "device/Forward.h"
#include "device/NotificationCenter.h"
#include "device/RunLoop.h"
#include "runtime/Runtime.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace device {

class Process {
public:
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    const std::string& bundleIdentifier() const { return m_bundleIdentifier; }
    Device& device() const { return m_device; }
    RunLoop& runLoop() { return m_runLoop; }
    NotificationCenter& notificationCenter() { return m_notificationCenter; }
    runtime::Runtime& runtime() { return m_runtime; }
    // Names of the libraries loaded into the process at launch, in load order.
    const std::vector<std::string>& loadedLibraries() const { return m_libraries; }
    bool isTerminated() const { return m_terminated; }

    // The process whose code is running; throws std::logic_error outside any.
    static Process& current();
    static Process* currentOrNull();

    // The process's one object of type T, made on first use (from the process
    // when T takes a Process&, else by default) and destroyed, last made
    // first, when the process terminates.
    template <class T> T& local();

    // Runs fn now as code of this process.
    void run(const std::function<void()>& fn);

    // Makes a process current for the scope's lifetime and restores the
    // previous one afterwards; scopes nest.
    class Scope {
    public:
        explicit Scope(Process&);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        Process& m_process;
        Process* m_previous;
    };

private:
    friend class Device;

    Process(Device&, std::string bundleIdentifier);
    void* findLocal(std::type_index) const;
    void addLocal(std::type_index, std::shared_ptr<void>);
    // Stops everything queued for or observed by the process (first step of
    // termination; the objects go when no code of the process is running).
    void markTerminated();
    bool isRunningCode() const { return m_activeScopes > 0; }
    void destroyLocals();

    Device& m_device;
    std::string m_bundleIdentifier;
    runtime::Runtime m_runtime;
    NotificationCenter m_notificationCenter;
    RunLoop m_runLoop;
    std::vector<std::string> m_libraries;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_locals;
    int m_activeScopes { 0 };
    bool m_terminated { false };
};

template <class T> T& Process::local()
{
    if (void* found = findLocal(typeid(T)))
        return *static_cast<T*>(found);
    std::shared_ptr<T> object;
    if constexpr (std::is_constructible_v<T, Process&>)
        object = std::make_shared<T>(*this);
    else
        object = std::make_shared<T>();
    T& result = *object;
    addLocal(typeid(T), std::move(object));
    return result;
}

} // namespace device
