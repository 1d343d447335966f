#include "device/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace device {

namespace {

// As many symbolic links as the host itself follows in one path.
constexpr int maxLinksFollowed = 40;

std::vector<std::string> splitComponents(std::string_view path)
{
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            components.emplace_back(part);
        start = end + 1;
    }
    return components;
}

bool isDevicePath(std::string_view path)
{
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string_view::npos;
}

enum class LinkCheck { LinkFree, Missing, Unknown };

// Whether the host path is reached through no symbolic link at all, its last component
// included: the kernel looks at every component in one call and refuses any link. Missing when
// something on the way does not exist; Unknown for anything else (a link, a component that is
// not a folder, a kernel without the call).
LinkCheck checkLinkFree(const fs::path& host)
{
    open_how how {};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, host.c_str(), &how, sizeof how);
    if (fd >= 0) {
        ::close(static_cast<int>(fd));
        return LinkCheck::LinkFree;
    }
    return errno == ENOENT ? LinkCheck::Missing : LinkCheck::Unknown;
}

// Writes every byte, or fails with errno set. A write that makes no progress
// ends the write as a full disk would rather than trying for ever. An armed
// write fault fails the write at once, or lets the disk take only the first
// half of the bytes.
bool writeAll(int fd, const foundation::Data& bytes, std::optional<FileSystemFaults::Fault> fault)
{
    using Fault = FileSystemFaults::Fault;
    if (fault && *fault != Fault::Truncated) {
        errno = FileSystemFaults::errorNumber(*fault);
        return false;
    }
    const std::size_t accepted = fault ? bytes.size() / 2 : bytes.size();
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = 0;
        if (written < accepted)
            count = ::write(fd, bytes.data() + written, accepted - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 0) {
            errno = ENOSPC;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// A writer killed between making its temporary file and renaming it leaves the file behind: a
// whole copy of what it was writing, passwords since changed included. Such files (the name
// pattern `prefix` and six more characters) more than a minute old are removed; a younger one may
// be another writer's at work.
void removeStaleTemporaries(const fs::path& folder, const std::string& prefix)
{
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code ignored;
        if (!entry->is_regular_file(ignored) || entry->is_symlink(ignored))
            continue;
        const auto written = entry->last_write_time(ignored);
        if (!ignored && now - written > std::chrono::minutes(1))
            ::unlink(entry->path().c_str());
    }
}

// Makes the rename itself durable; the data is already in place, so a
// failure here is not the write's failure.
void syncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileSystem::FileSystem(const fs::path& root, Durability durability)
    : m_root(fs::weakly_canonical(fs::absolute(root)))
    , m_durability(durability)
{
}

std::optional<fs::path> FileSystem::resolve(
    fs::path current, std::vector<std::string> components) const
{
    std::deque<std::string> pending(components.begin(), components.end());
    int linksFollowed = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == "..") {
            if (current == m_root)
                return std::nullopt;
            current = current.parent_path();
            continue;
        }

        fs::path next = current / part;
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(next, error))) {
            current = std::move(next);
            continue;
        }

        if (++linksFollowed > maxLinksFollowed)
            return std::nullopt;
        fs::path target = fs::read_symlink(next, error);
        if (error)
            return std::nullopt;
        std::vector<std::string> targetComponents;
        if (target.is_absolute()) {
            // A link may name a host path; it must lie inside the root.
            fs::path inside = target.lexically_normal().lexically_relative(m_root);
            if (inside.empty() || (!inside.empty() && *inside.begin() == ".."))
                return std::nullopt;
            current = m_root;
            targetComponents = splitComponents(inside.generic_string());
        } else {
            targetComponents = splitComponents(target.generic_string());
        }
        pending.insert(pending.begin(), targetComponents.begin(), targetComponents.end());
    }
    return current;
}

std::optional<fs::path> FileSystem::hostPath(std::string_view devicePath) const
{
    m_calls.count(FileSystemCallCounter::Kind::Lookup);
    return resolveHostPath(devicePath);
}

std::optional<fs::path> FileSystem::linkFreePath(const std::vector<std::string>& components) const
{
    if (std::find(components.begin(), components.end(), "..") != components.end())
        return std::nullopt;
    fs::path host = m_root;
    for (const std::string& part : components)
        host /= part;
    if (components.empty())
        return host;
    switch (checkLinkFree(host)) {
    case LinkCheck::LinkFree:
        return host;
    case LinkCheck::Missing:
        // A missing last component is not a link; its folder must be free of them.
        if (checkLinkFree(host.parent_path()) == LinkCheck::LinkFree)
            return host;
        return std::nullopt;
    case LinkCheck::Unknown:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<fs::path> FileSystem::resolveHostPath(std::string_view devicePath) const
{
    if (!isDevicePath(devicePath))
        return std::nullopt;
    std::vector<std::string> components = splitComponents(devicePath);
    if (auto direct = linkFreePath(components))
        return direct;
    return resolve(m_root, std::move(components));
}

std::string FileSystem::unresolvedProblem(std::string_view devicePath) const
{
    // A path that cannot be resolved either leaves the root or runs into a loop of symbolic
    // links (or a chain longer than the host follows). The host tells the two apart on the
    // path read plainly below the root: its links resolve there as they do on the device.
    if (isDevicePath(devicePath)) {
        const fs::path plain = m_root / fs::path(devicePath).relative_path();
        struct stat info { };
        if (::stat(plain.c_str(), &info) != 0 && errno == ELOOP)
            return "runs into a loop of symbolic links (ELOOP)";
    }
    return "lies outside the device";
}

std::optional<fs::path> FileSystem::entryPath(std::string_view devicePath) const
{
    if (!isDevicePath(devicePath))
        return std::nullopt;
    std::vector<std::string> components = splitComponents(devicePath);
    if (components.empty() || components.back() == "..")
        return resolveHostPath(devicePath);
    std::string last = std::move(components.back());
    components.pop_back();
    auto folder = linkFreePath(components);
    if (!folder)
        folder = resolve(m_root, std::move(components));
    if (!folder)
        return std::nullopt;
    return *folder / last;
}

FileSystem::ReadResult FileSystem::readFile(std::string_view devicePath) const
{
    m_calls.count(FileSystemCallCounter::Kind::Read);
    using Status = ReadResult::Status;
    auto host = resolveHostPath(devicePath);
    if (!host)
        return { Status::Refused, {}, unresolvedProblem(devicePath) };

    // Non-blocking, so that a named pipe without a writer is looked at rather than waited on;
    // only regular files are read, and reading those never blocks.
    int fd = ::open(host->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return { Status::Missing, {}, "does not exist" };
        return { Status::Unreadable, {}, std::generic_category().message(error) };
    }

    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return { Status::Unreadable, {}, folder ? "is a folder" : "is not a regular file" };
    }
    ReadResult result { Status::Ok, {}, {} };
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            return { Status::Unreadable, {}, std::generic_category().message(error) };
        }
        if (count == 0)
            break;
        result.bytes.insert(result.bytes.end(), buffer, buffer + count);
    }
    ::close(fd);
    return result;
}

WriteResult FileSystem::writeFileAtomically(
    std::string_view devicePath, const foundation::Data& bytes, mode_t permissions)
{
    m_calls.count(FileSystemCallCounter::Kind::Write);
    auto host = resolveHostPath(devicePath);
    if (!host)
        return WriteResult::refused(unresolvedProblem(devicePath));
    if (*host == m_root)
        return WriteResult::refused("is the device's root folder");

    const fs::path folder = host->parent_path();
    // The temporary file sits beside the target, hidden, with mkostemp's six-letter pattern.
    std::string temporaryName = ".";
    temporaryName += host->filename().string();
    temporaryName += ".";
    removeStaleTemporaries(folder, temporaryName);
    temporaryName += "XXXXXX";
    std::string temporary = (folder / temporaryName).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return WriteResult::failed(errno);

    // The first error stops the write; errno is kept before the clean-up calls change it.
    using Step = FileSystemFaults::Step;
    const bool flushed = m_durability == Durability::Flushed;
    bool ok = writeAll(fd, bytes, m_faults.take(Step::Write)) && ::fchmod(fd, permissions) == 0
        && !faultStrikes(Step::Flush) && (!flushed || ::fsync(fd) == 0);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && (faultStrikes(Step::Rename) || ::rename(temporary.c_str(), host->c_str()) != 0)) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return WriteResult::failed(error);
    }
    if (flushed)
        syncFolder(folder);
    // A copy of the list, so that an observer may end its own or another's subscription.
    const std::vector<std::shared_ptr<ReplacementObserver>> observers(
        m_replacementObservers.begin(), m_replacementObservers.end());
    for (const auto& observer : observers)
        (*observer)(devicePath, bytes);
    return WriteResult::done();
}

std::optional<FileLock> FileSystem::lockExclusively(std::string_view lockPath)
{
    m_calls.count(FileSystemCallCounter::Kind::Creation);
    auto host = resolveHostPath(lockPath);
    if (!host || *host == m_root)
        return std::nullopt;
    const int fd = ::open(host->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::nullopt;
    FileLock lock = FileLock::exclusive(fd);
    if (!lock.held())
        return std::nullopt;
    return lock;
}

Subscription FileSystem::observeReplacements(ReplacementObserver observer)
{
    return m_replacementObservers.add(std::make_shared<ReplacementObserver>(std::move(observer)));
}

bool FileSystem::exists(std::string_view devicePath) const
{
    m_calls.count(FileSystemCallCounter::Kind::Lookup);
    auto host = resolveHostPath(devicePath);
    std::error_code error;
    return host && fs::exists(*host, error);
}

bool FileSystem::isDirectory(std::string_view devicePath) const
{
    m_calls.count(FileSystemCallCounter::Kind::Lookup);
    auto host = resolveHostPath(devicePath);
    std::error_code error;
    return host && fs::is_directory(*host, error);
}

bool FileSystem::removeFile(std::string_view devicePath)
{
    m_calls.count(FileSystemCallCounter::Kind::Removal);
    auto entry = entryPath(devicePath);
    std::error_code error;
    if (!entry || fs::is_directory(fs::symlink_status(*entry, error)))
        return false;
    return ::unlink(entry->c_str()) == 0;
}

bool FileSystem::removeTree(std::string_view devicePath)
{
    m_calls.count(FileSystemCallCounter::Kind::Removal);
    auto entry = entryPath(devicePath);
    if (!entry)
        return false;
    std::error_code error;
    if (*entry == m_root) {
        for (const auto& child : fs::directory_iterator(m_root, error)) {
            fs::remove_all(child.path(), error);
            if (error)
                return false;
        }
        return !error;
    }
    // remove_all removes symbolic links themselves, never what they point to.
    fs::remove_all(*entry, error);
    return !error;
}

bool FileSystem::createEmptyFile(std::string_view devicePath)
{
    m_calls.count(FileSystemCallCounter::Kind::Creation);
    auto host = resolveHostPath(devicePath);
    if (!host || *host == m_root)
        return false;
    if (!makeFolders(host->parent_path()) || faultStrikes(FileSystemFaults::Step::Write))
        return false;
    // Non-blocking for the same reason as readFile(): a named pipe in the file's place is
    // refused, not waited on (nor emptied: O_TRUNC touches regular files only).
    int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat info { };
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    return ::close(fd) == 0 && regular;
}

bool FileSystem::createDirectories(std::string_view devicePath)
{
    m_calls.count(FileSystemCallCounter::Kind::Creation);
    auto host = resolveHostPath(devicePath);
    return host && makeFolders(*host);
}

bool FileSystem::makeFolders(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    if (faultStrikes(FileSystemFaults::Step::CreateDirectory))
        return false;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

bool FileSystem::faultStrikes(FileSystemFaults::Step step)
{
    auto fault = m_faults.take(step);
    if (fault)
        errno = FileSystemFaults::errorNumber(*fault);
    return fault.has_value();
}

std::optional<std::vector<std::string>> FileSystem::listDirectory(std::string_view devicePath) const
{
    m_calls.count(FileSystemCallCounter::Kind::Listing);
    auto host = resolveHostPath(devicePath);
    if (!host)
        return std::nullopt;
    std::error_code error;
    fs::directory_iterator entries(*host, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace device
