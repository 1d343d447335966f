/*
 * Builds a simulated phone over a host folder and carries its processes from launch to release. A
 * launch runs the application's class loading, then the admitted libraries in registration order,
 * then the launch hook, all inside one Process::Scope. Ending a process takes two stages:
 * terminate() moves it from the running list to the terminated one, and collectTerminated()
 * destroys it once none of its code is running. Advancing the clock finishes with that collection,
 * which frees processes that ended during their own callbacks.
 */
#include "device/Device.h"

#include "device/LibraryFilter.h"
#include "device/SystemVersionFile.h"

#include <algorithm>
#include <iostream>

namespace device {

namespace {

// Folders present on every phone, so writes into them need no preparation.
constexpr const char* systemFolders[] = {
    "/var/mobile/Library/Preferences",
    "/Library",
    "/System/Library",
    "/tmp",
};

} // namespace

std::shared_ptr<Device> Device::create(
    const std::filesystem::path& root, DeviceConfig config, FileSystem::Durability durability)
{
    std::filesystem::create_directories(root);
    // Plain new, because the constructor is private and std::make_shared could not reach it.
    std::shared_ptr<Device> device(new Device(root, std::move(config), durability));
    for (const char* folder : systemFolders)
        device->m_fileSystem.createDirectories(folder);
    auto recorded = SystemVersionFile::read(device->m_fileSystem);
    // The result has two layers: the outer one tells whether the read succeeded, the inner one
    // whether a record exists. An absent record therefore passes both branches and leaves the
    // configured version without a log line.
    if (!recorded)
        device->log(recorded.error().message + "; the system version stays "
            + device->m_config.systemVersion);
    else if (*recorded)
        device->m_config.systemVersion = **recorded;
    return device;
}

bool Device::isDeviceFolder(const std::filesystem::path& root)
{
    // relative_path() drops the leading slash: joined as an absolute path, the record's path would
    // replace the root and the host's own file would be tested. With the error code, a folder that
    // cannot be looked at gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(
        root / std::filesystem::path(SystemVersionFile::path).relative_path(), error);
}

foundation::Result<void> Device::recordSystemVersion()
{
    return SystemVersionFile::write(m_fileSystem, m_config.systemVersion);
}

Device::Device(
    const std::filesystem::path& root, DeviceConfig config, FileSystem::Durability durability)
    : m_config(std::move(config))
    , m_fileSystem(root, durability)
{
}

Device::~Device()
{
    // Processes must go before the members. Left to the implicit order, m_locals, declared last,
    // would be destroyed first, while processes still existed. The clear then drops those that
    // terminateAll() had to leave because their code still counted as running.
    terminateAll();
    m_terminated.clear();
}

void* Device::localOrNull(std::type_index type) const
{
    for (const auto& [key, object] : m_locals) {
        if (key == type)
            return object.get();
    }
    return nullptr;
}

void Device::advance(double seconds)
{
    m_timers.advance(seconds);
    collectTerminated();
}

void Device::runUntilIdle()
{
    m_timers.runUntilIdle();
    collectTerminated();
}

void Device::registerApplication(std::string bundleIdentifier, ProcessHook didLaunch)
{
    registerApplication(std::move(bundleIdentifier), Application { {}, std::move(didLaunch) });
}

void Device::registerApplication(std::string bundleIdentifier, Application application)
{
    // Registering an identifier again replaces its hooks for later launches; a process already
    // running is left as it is.
    m_applications.insert_or_assign(std::move(bundleIdentifier), std::move(application));
}

bool Device::isRegistered(std::string_view bundleIdentifier) const
{
    return m_applications.find(bundleIdentifier) != m_applications.end();
}

void Device::registerLibrary(std::string name, ProcessHook load)
{
    m_libraries.push_back({ std::move(name), std::move(load) });
}

void Device::registerFilteredLibrary(std::string fileName, ProcessHook load)
{
    m_libraries.push_back({ std::move(fileName), std::move(load), true });
}

bool Device::admits(
    const Library& library, const std::string& bundleIdentifier, const Application& application)
{
    if (!library.filtered)
        return true;
    auto filter = LibraryFilter::read(m_fileSystem, library.name);
    if (!filter) {
        // A library or filter that is not there is simply absent; a broken filter is worth a
        // line.
        if (m_fileSystem.exists(LibraryFilter::libraryPath(library.name))
            && m_fileSystem.exists(LibraryFilter::filterPath(library.name)))
            log("Substrate: " + filter.error().message);
        return false;
    }
    return filter->admits(bundleIdentifier, application.frameworks);
}

Process& Device::launch(const std::string& bundleIdentifier)
{
    if (Process* running = process(bundleIdentifier))
        return *running;

    // Held by pointer, so the reference taken below stays valid when a hook launches further
    // processes and the vector grows.
    m_processes.push_back(std::unique_ptr<Process>(new Process(*this, bundleIdentifier)));
    Process& process = *m_processes.back();

    // Copies: a launch may register further applications or libraries.
    // An unregistered identifier is a bare process that links no framework.
    Application application;
    // A default Application already lists com.apple.UIKit; without the clear, a library filtered
    // on that framework would be loaded into bare processes too.
    application.frameworks.clear();
    if (auto found = m_applications.find(bundleIdentifier); found != m_applications.end())
        application = found->second;
    const std::vector<Library> libraries = m_libraries;

    Process::Scope scope(process);
    if (application.loadClasses)
        application.loadClasses(process);
    for (const Library& library : libraries) {
        if (!admits(library, bundleIdentifier, application))
            continue;
        process.m_libraries.push_back(library.name);
        library.load(process);
    }
    if (application.didLaunch)
        application.didLaunch(process);
    if (process.m_activeScopes == 1)
        process.m_runLoop.endTurn();
    return process;
}

void Device::terminate(std::string_view bundleIdentifier)
{
    auto found = std::find_if(m_processes.begin(), m_processes.end(),
        [&](const auto& process) { return process->bundleIdentifier() == bundleIdentifier; });
    if (found == m_processes.end())
        return;
    std::unique_ptr<Process> process = std::move(*found);
    m_processes.erase(found);
    // The ending process has already left m_processes, so this lookup cannot find it. When the
    // home screen itself was in front and ends, the front becomes empty; when another application
    // was, the home screen takes over if it is running.
    if (m_front == bundleIdentifier)
        m_front = this->process(homeScreenIdentifier) ? homeScreenIdentifier : "";
    process->markTerminated();
    m_terminated.push_back(std::move(process));
    collectTerminated();
}

void Device::terminateAll()
{
    while (!m_processes.empty())
        terminate(std::string(m_processes.back()->bundleIdentifier()));
}

void Device::restart(std::string_view bundleIdentifier)
{
    // A copy: the identifier may be the ending process's own.
    const std::string identifier(bundleIdentifier);
    if (identifier == homeScreenIdentifier)
        terminateAll();
    else
        terminate(identifier);
    if (isRegistered(identifier))
        launch(identifier);
}

void Device::collectTerminated()
{
    // Destroying one process may terminate or free others; take them one at a time.
    for (;;) {
        auto idle = std::find_if(m_terminated.begin(), m_terminated.end(),
            [](const auto& process) { return !process->isRunningCode(); });
        if (idle == m_terminated.end())
            return;
        // Taken off the list before it is destroyed, so that a nested call made during the
        // destruction cannot pick the same process again. The next pass searches from the start,
        // since the list may have changed meanwhile.
        std::unique_ptr<Process> process = std::move(*idle);
        m_terminated.erase(idle);
        process.reset();
    }
}

Process* Device::process(std::string_view bundleIdentifier) const
{
    for (const auto& process : m_processes) {
        if (process->bundleIdentifier() == bundleIdentifier)
            return process.get();
    }
    return nullptr;
}

bool Device::bringToFront(std::string_view bundleIdentifier)
{
    if (bundleIdentifier.empty()) {
        m_front.clear();
        return true;
    }
    if (!process(bundleIdentifier))
        return false;
    m_front = std::string(bundleIdentifier);
    return true;
}

std::vector<Process*> Device::processes() const
{
    std::vector<Process*> result;
    for (const auto& process : m_processes)
        result.push_back(process.get());
    return result;
}

void Device::log(std::string line)
{
    if (m_echoLog)
        std::cerr << line << '\n';
    m_logLines.push_back(std::move(line));
}

} // namespace device
