#pragma once

// One simulated phone: a root folder on the host under which every device
// path lives, the configuration, the virtual clock with the run loops'
// queue, the Darwin notification centre, the processes and the log.
//
// Applications are registered by bundle identifier with what runs inside a
// new process of theirs (the classes its frameworks load, then its launch);
// libraries registered on the device are loaded into the processes launched
// afterwards, between the two: into every one, or, for a library of the
// substrate folder, into those its filter admits (LibraryFilter).
//
// One running application is in front: the one whose window the screen shows
// and the owner's hands act on. The device only keeps track of which one it is;
// the home screen decides what comes forward (a tap on an icon, the home
// button), and when the front application ends the home screen is in front
// again.

#include "device/DarwinNotificationCenter.h"
#include "device/DeviceConfig.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "device/TimerQueue.h"
#include "foundation/Result.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace device {

class Device {
public:
    using ProcessHook = std::function<void(Process&)>;

    // The framework every application links, which a library's filter may name.
    static constexpr const char* uiKitFramework = "com.apple.UIKit";

    // What runs in a new process of an application, in this order: the
    // classes of the frameworks it links (before any library is loaded into
    // it), then its launch. `frameworks` are the identifiers of those
    // frameworks, as a library's filter names them.
    struct Application {
        ProcessHook loadClasses;
        ProcessHook didLaunch;
        std::vector<std::string> frameworks { uiKitFramework };
    };

    // A device over the root folder (made when missing), with the system
    // folders every phone has. A folder that records its system version
    // (SystemVersionFile) runs that version whatever the configuration says;
    // one without the record runs the configuration's, and one whose record
    // cannot be read too, with a line in the log saying why.
    // A temporary device, whose folder is thrown away after, is made Unflushed (see
    // FileSystem::Durability); a folder the owner keeps stays Flushed.
    static std::shared_ptr<Device> create(const std::filesystem::path& root, DeviceConfig = {},
        FileSystem::Durability = FileSystem::Durability::Flushed);

    // Whether the host folder is a device's: it holds the device's system version record. The
    // programs that take a device folder from a person check this first, so that a mistyped
    // folder (a home folder, "/") is never filled with the phone's folders or searched for its
    // files.
    static bool isDeviceFolder(const std::filesystem::path& root);

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    DeviceConfig& config() { return m_config; }
    const DeviceConfig& config() const { return m_config; }
    // Records the configuration's system version in the folder, so that the
    // next device made over it runs the same version.
    foundation::Result<void> recordSystemVersion();
    FileSystem& fileSystem() { return m_fileSystem; }
    const std::filesystem::path& root() const { return m_fileSystem.root(); }

    // Time (see TimerQueue).
    double now() const { return m_timers.now(); }
    void advance(double seconds);
    void runUntilIdle();
    TimerQueue& timerQueue() { return m_timers; }

    DarwinNotificationCenter& darwinCenter() { return m_darwinCenter; }

    // Processes.
    void registerApplication(std::string bundleIdentifier, ProcessHook didLaunch);
    void registerApplication(std::string bundleIdentifier, Application);
    bool isRegistered(std::string_view bundleIdentifier) const;
    // Loads `load` into every process launched from now on, after the
    // application's classes and before its launch.
    void registerLibrary(std::string name, ProcessHook load);
    // Loads `load` into every process launched from now on that the library's filter admits
    // at that launch (see LibraryFilter): the library file `fileName` ("KestrumProPCM.dylib")
    // exists in the substrate folder and its filter names the process's bundle identifier or
    // a framework it links. Files are looked at again at each launch.
    void registerFilteredLibrary(std::string fileName, ProcessHook load);
    // Starts the process if it is not running (an unregistered identifier
    // gets a bare process with the libraries only); a running process is
    // returned as it is.
    Process& launch(const std::string& bundleIdentifier);
    // Ends the process: its pending work and observers at once, its objects
    // as soon as none of its code is running. Unknown identifiers are ignored.
    void terminate(std::string_view bundleIdentifier);
    void terminateAll();
    // Restarts the application, as the system does with a process killed by name ("killall
    // SpringBoard"): its process ends and, when the identifier is registered, starts again.
    // Every application runs under the home screen, so restarting the home screen
    // (homeScreenIdentifier) ends every application process first. The caller's own process
    // may be among them: its objects are freed once its code has returned, so the caller must
    // touch nothing of its process afterwards.
    void restart(std::string_view bundleIdentifier);
    Process* process(std::string_view bundleIdentifier) const;
    // The running processes in launch order.
    std::vector<Process*> processes() const;

    // --- The application in front ---
    // The home screen's bundle identifier: what is in front after the home button.
    static constexpr const char* homeScreenIdentifier = "com.apple.springboard";
    // The bundle identifier of the application in front; empty while none is running.
    const std::string& frontApplication() const { return m_front; }
    // Its process, or null.
    Process* frontProcess() const { return process(m_front); }
    // Makes the running application the front one; false, changing nothing, when it is not
    // running. An empty identifier leaves nothing in front (a phone without a home screen
    // after the home button).
    bool bringToFront(std::string_view bundleIdentifier);

    // The log: lines kept for tests and scenarios, echoed to stderr when asked.
    void log(std::string line);
    const std::vector<std::string>& logLines() const { return m_logLines; }
    void clearLog() { m_logLines.clear(); }
    void setEchoLogToStderr(bool echo) { m_echoLog = echo; }

    // Frees terminated processes none of whose code is running any more.
    void collectTerminated();

    // The device's one object of type T, made by default on first use and destroyed with the
    // device: what a layer above keeps for each phone, which the device itself knows nothing of.
    template <class T> T& local();
    // That object when it was made, else null.
    template <class T> const T* findLocal() const
    {
        return static_cast<const T*>(localOrNull(typeid(T)));
    }

private:
    Device(const std::filesystem::path& root, DeviceConfig, FileSystem::Durability);

    struct Library {
        std::string name;
        ProcessHook load;
        bool filtered { false };
    };

    void* localOrNull(std::type_index) const;

    // Whether the library goes into a new process of the application.
    bool admits(const Library& library, const std::string& bundleIdentifier,
        const Application& application);

    DeviceConfig m_config;
    FileSystem m_fileSystem;
    TimerQueue m_timers;
    DarwinNotificationCenter m_darwinCenter { *this };
    std::map<std::string, Application, std::less<>> m_applications;
    std::vector<Library> m_libraries;
    std::vector<std::unique_ptr<Process>> m_processes; // launch order
    std::vector<std::unique_ptr<Process>> m_terminated;
    std::vector<std::string> m_logLines;
    std::string m_front;
    bool m_echoLog { false };
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_locals;
};

template <class T> T& Device::local()
{
    if (void* found = localOrNull(typeid(T)))
        return *static_cast<T*>(found);
    auto object = std::make_shared<T>();
    T& result = *object;
    m_locals.emplace_back(typeid(T), std::move(object));
    return result;
}

} // namespace device
