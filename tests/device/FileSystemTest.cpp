/*
 * Runs the device's file system against a real folder on the host. Most tests act through fs()
 * with device paths, and use std::filesystem on the host to set up what the device would not make
 * itself, such as links leading out, pipes and aged files, or to look where no device path
 * reaches. Failures come from real conditions, such as a missing folder or a size limit, or from
 * faults armed for one step of a later operation. An armed fault stays until its step is reached
 * or it is cleared, so the order of calls within a test matters.
 */
#include "support/DeviceFixture.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

namespace stdfs = std::filesystem;
using Status = device::FileSystem::ReadResult::Status;

foundation::Data bytesOf(std::string_view text)
{
    return foundation::Data(text.begin(), text.end());
}

// Reads straight from the host, past the device's file system, so it can look at files that file
// system refuses to reach. A file that cannot be opened gives an empty string.
std::string hostText(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileSystemTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // A folder beside the device's root that nothing may reach.
        outside = root().parent_path() / (root().filename().string() + "-outside");
        stdfs::create_directories(outside);
        std::ofstream(outside / "secret") << "secret";
    }
    void TearDown() override
    {
        stdfs::remove_all(outside);
        DeviceTest::TearDown();
    }

    // For a root /t/phone this is /t/phone-outside. Its path begins with the same characters as
    // the root's, so a containment check that compared plain strings and not whole path components
    // would take it for inside.
    stdfs::path outside;
};

TEST_F(FileSystemTest, DevicePathsMapUnderTheRootAndNeverLeaveIt)
{
    struct Case {
        const char* devicePath;
        std::optional<const char*> hostRelative; // nothing: refused
    };
    // Where POSIX takes /.. for the root itself, climbing above the root is refused here:
    // /tmp/../../etc/passwd does not become /etc/passwd. A path that stays inside is tidied of
    // dots and doubled or trailing slashes, and one that does not start with a slash is refused.
    const Case cases[] = {
        { "/var/mobile/Library/Preferences/x.plist", "var/mobile/Library/Preferences/x.plist" },
        { "/", "" },
        { "/./tmp//a/", "tmp/a" },
        { "/tmp/a/../b", "tmp/b" },
        { "/..", std::nullopt },
        { "/tmp/../../etc/passwd", std::nullopt },
        { "var/mobile", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        auto host = fs().hostPath(c.devicePath);
        if (!c.hostRelative) {
            // The message is only put together when the expectation fails, that is when host holds
            // a path, so reading through it here is sound.
            EXPECT_FALSE(host) << c.devicePath << " -> " << host->string();
            continue;
        }
        ASSERT_TRUE(host) << c.devicePath;
        // Host paths come back with links in the root's own path resolved. A root reached through
        // a link, as temporary folders are on some systems, would otherwise not compare equal.
        stdfs::path expected = stdfs::canonical(root());
        // Appending an empty path would add a trailing separator, and paths compare unequal over
        // that, so the case "/" expects the bare root.
        if (**c.hostRelative != '\0')
            expected /= *c.hostRelative;
        EXPECT_EQ(*host, expected) << c.devicePath;
    }
}

TEST_F(FileSystemTest, SymbolicLinksAreFollowedOnlyWhileTheyStayInside)
{
    const stdfs::path hostRoot = stdfs::canonical(root());
    ASSERT_TRUE(fs().createDirectories("/var/real"));
    ASSERT_TRUE(fs().writeFileAtomically("/var/real/file", bytesOf("inside")));
    // The absolute link holds a full host path and not a device path; it is followed because the
    // place it names on the host lies beneath the root.
    stdfs::create_directory_symlink(hostRoot / "var/real", hostRoot / "var/absolute");
    stdfs::create_directory_symlink("real", hostRoot / "var/relative");
    stdfs::create_directory_symlink(outside, hostRoot / "var/out");
    // A relative target counts from the folder that holds the link. From var/real the first step
    // up is var, the second the root and the third the root's parent, which is already outside.
    stdfs::create_directory_symlink("../../..", hostRoot / "var/real/up");
    stdfs::create_symlink("loop", hostRoot / "var/loop");
    stdfs::create_symlink(outside / "secret", hostRoot / "var/secret");

    EXPECT_EQ(fs().readFile("/var/absolute/file").bytes, bytesOf("inside"));
    EXPECT_EQ(fs().readFile("/var/relative/file").bytes, bytesOf("inside"));
    // Each is refused with its reason: a loop of links is no path outside the device.
    stdfs::create_symlink("ring-b", hostRoot / "var/ring-a");
    stdfs::create_symlink("ring-a", hostRoot / "var/ring-b");
    const std::pair<const char*, const char*> refusals[] = {
        { "/var/out/secret", "lies outside the device" },
        { "/var/real/up/x", "lies outside the device" },
        { "/var/secret", "lies outside the device" },
        { "/var/loop", "runs into a loop of symbolic links (ELOOP)" },
        { "/var/ring-a/file", "runs into a loop of symbolic links (ELOOP)" },
    };
    for (const auto& [refused, problem] : refusals) {
        EXPECT_FALSE(fs().hostPath(refused)) << refused;
        EXPECT_EQ(fs().readFile(refused).status, Status::Refused) << refused;
        EXPECT_EQ(fs().readFile(refused).problem, problem) << refused;
        const device::WriteResult written = fs().writeFileAtomically(refused, bytesOf("x"));
        EXPECT_FALSE(written) << refused;
        EXPECT_EQ(written.problem(), problem) << refused;
        EXPECT_FALSE(fs().createEmptyFile(refused)) << refused;
    }

    // Removing a link removes the link itself, never what it points to.
    EXPECT_TRUE(fs().removeFile("/var/secret"));
    // The tree still holds links to the outside folder and to the root's parent. A recursive
    // removal that went through them would take the secret with it, so the secret is then looked
    // up on the host.
    EXPECT_TRUE(fs().removeTree("/var"));
    EXPECT_FALSE(fs().exists("/var"));
    EXPECT_EQ(hostText(outside / "secret"), "secret");
}

// Each way out of the root, put in place of a folder or file that was reached (and so resolved)
// just before: whatever a resolution learns or keeps, the link made since is seen and refused,
// through the link itself and through a path that goes on beneath it.
TEST_F(FileSystemTest, EveryWayOutIsRefusedAlsoWhereAPlainPathWasResolvedBefore)
{
    const stdfs::path hostRoot = stdfs::canonical(root());
    // Used by the link that leaves and comes back: from var/deep three steps up reach the root's
    // parent, and the root's own name leads in again. The end of that path lies inside, yet
    // passing above the root is enough for a refusal.
    const std::string rootName = hostRoot.filename().string();
    struct Case {
        const char* what;
        stdfs::path target; // what the link at /var/deep/way points to
    };
    const Case cases[] = {
        { "an absolute link outside", outside },
        { "an absolute link to the root's parent", hostRoot.parent_path() },
        { "a relative link climbing above the root", "../../.." },
        { "a relative link climbing out and back in", "../../../" + rootName + "/var" },
        { "a link to itself", "way" },
        { "two links in a loop", "other" },
        { "a link to a missing file outside", outside / "new" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the links of the case before. On the first round there is nothing to remove,
        // which removeTree counts as success.
        ASSERT_TRUE(fs().removeTree("/var/deep"));
        ASSERT_TRUE(fs().createDirectories("/var/deep/way"));
        ASSERT_TRUE(fs().writeFileAtomically("/var/deep/way/secret", bytesOf("inside")));
        ASSERT_EQ(fs().readFile("/var/deep/way/secret").bytes, bytesOf("inside"));
        ASSERT_TRUE(fs().exists("/var/deep/way"));

        stdfs::remove_all(hostRoot / "var/deep/way");
        stdfs::create_symlink(c.target, hostRoot / "var/deep/way");
        // Closes the loop for the case whose link points to "other": way leads to other and other
        // back to way. In the remaining cases no path goes through it.
        stdfs::create_symlink("way", hostRoot / "var/deep/other");
        // The link itself, a name beneath it that was read a moment ago, and a name that was not
        // there: remembering the earlier folder must not help any of them through.
        for (const char* path : { "/var/deep/way", "/var/deep/way/secret", "/var/deep/way/new" }) {
            EXPECT_FALSE(fs().hostPath(path)) << path;
            EXPECT_FALSE(fs().exists(path)) << path;
            EXPECT_EQ(fs().readFile(path).status, Status::Refused) << path;
            EXPECT_FALSE(fs().writeFileAtomically(path, bytesOf("x"))) << path;
            EXPECT_FALSE(fs().createEmptyFile(path)) << path;
            EXPECT_FALSE(fs().createDirectories(path)) << path;
        }
    }
    EXPECT_EQ(hostText(outside / "secret"), "secret");
    // Where a followed link would have put things: with the outside folder as target,
    // /var/deep/way/new is this file, and with the root's parent as target, /var/deep/way/secret
    // is the one checked next.
    EXPECT_FALSE(stdfs::exists(outside / "new"));
    EXPECT_FALSE(stdfs::exists(hostRoot.parent_path() / "secret"));
}

// A link that stays inside is followed wherever it lies, also in place of a folder reached before,
// and a path through missing folders maps beneath the root as it reads.
TEST_F(FileSystemTest, LinksInsideAreFollowedWhereverTheyLie)
{
    const stdfs::path hostRoot = stdfs::canonical(root());
    ASSERT_TRUE(fs().createDirectories("/var/real/sub"));
    ASSERT_TRUE(fs().writeFileAtomically("/var/real/sub/file", bytesOf("inside")));
    ASSERT_TRUE(fs().createDirectories("/var/was/sub"));
    // Only the folders exist here, not the file: mapping a path does not need its last name to be
    // there. It also has the path resolved once while "was" is a plain folder.
    ASSERT_EQ(fs().hostPath("/var/was/sub/file"), hostRoot / "var/was/sub/file");
    stdfs::remove_all(hostRoot / "var/was");
    stdfs::create_directory_symlink("real", hostRoot / "var/was");
    // Reached as /var/was/last, this takes two links in a row: "was" leads to var/real, and the
    // target sub/file then counts from var/real, where the link lies.
    stdfs::create_symlink("sub/file", hostRoot / "var/real/last");

    struct Case {
        const char* devicePath;
        const char* hostRelative;
    };
    // Mapping says where a path would lie, not whether it can be used. The last case goes on
    // beneath a regular file and is still mapped; it is reading such a path that answers that it
    // does not exist, as the next test shows.
    const Case cases[] = {
        { "/var/was/sub/file", "var/real/sub/file" },
        { "/var/real/last", "var/real/sub/file" },
        { "/var/was/last", "var/real/sub/file" },
        { "/var/was/sub/missing", "var/real/sub/missing" },
        { "/var/missing/deeper/file", "var/missing/deeper/file" },
        { "/var/real/sub/file/under", "var/real/sub/file/under" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs().hostPath(c.devicePath), hostRoot / c.hostRelative) << c.devicePath;
    EXPECT_EQ(fs().readFile("/var/was/last").bytes, bytesOf("inside"));
}

TEST_F(FileSystemTest, ReadingTellsMissingFromUnreadable)
{
    ASSERT_TRUE(fs().writeFileAtomically("/tmp/empty", {}));
    // Zero bytes, a byte that is not valid UTF-8 and a newline at the end: they come back
    // unchanged only if the contents are handled as raw bytes with a length, not as text.
    const foundation::Data binary { 0, 1, 0xff, 0, '\n' };
    ASSERT_TRUE(fs().writeFileAtomically("/tmp/binary", binary));

    struct Case {
        const char* devicePath;
        Status status;
        const char* problem;
    };
    // An empty file is a success with no bytes, so callers must tell it from a missing one by the
    // status and not by the contents. A path that uses a regular file as a folder counts as
    // missing, while a folder in the file's place is there but unreadable.
    const Case cases[] = {
        { "/tmp/binary", Status::Ok, "" },
        { "/tmp/empty", Status::Ok, "" },
        { "/tmp/none", Status::Missing, "does not exist" },
        { "/no/such/folder/file", Status::Missing, "does not exist" },
        { "/tmp/binary/below", Status::Missing, "does not exist" },
        { "/tmp", Status::Unreadable, "is a folder" },
        { "/../x", Status::Refused, "lies outside the device" },
    };
    for (const Case& c : cases) {
        auto read = fs().readFile(c.devicePath);
        EXPECT_EQ(read.status, c.status) << c.devicePath;
        EXPECT_EQ(read.problem, c.problem) << c.devicePath;
    }
    EXPECT_EQ(fs().readFile("/tmp/binary").bytes, binary);
}

TEST_F(FileSystemTest, SpecialFilesAreRefusedWithoutWaitingOnThem)
{
    // A named pipe with no writer: opening it to read would wait for one forever.
    ASSERT_TRUE(fs().createDirectories("/tmp"));
    const stdfs::path pipe = stdfs::canonical(root()) / "tmp/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // Runs on a thread of its own, so that an open that blocks shows as a timeout and does not
    // hang the whole test run. The future of std::async waits for its thread when it is destroyed,
    // so the failing branch cannot simply return while the thread is stuck.
    auto attempt = std::async(std::launch::async, [this] {
        auto read = fs().readFile("/tmp/pipe");
        return std::make_tuple(read.status, read.problem, fs().createEmptyFile("/tmp/pipe"));
    });
    if (attempt.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release the stuck reader (and then the stuck writer) so the test can report it.
        int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        attempt.wait();
        ::close(writer);
        ::close(reader);
        FAIL() << "reading or emptying a named pipe waited for the other end";
    }
    const auto [status, problem, emptied] = attempt.get();
    EXPECT_EQ(status, Status::Unreadable);
    EXPECT_EQ(problem, "is not a regular file");
    EXPECT_FALSE(emptied);
    EXPECT_TRUE(stdfs::is_fifo(pipe)); // left as it was

    // Writing a whole file replaces the pipe with a regular file, as it replaces anything.
    ASSERT_TRUE(fs().writeFileAtomically("/tmp/pipe", bytesOf("now a file")));
    EXPECT_EQ(fs().readFile("/tmp/pipe").bytes, bytesOf("now a file"));
}

TEST_F(FileSystemTest, AtomicWritesReplaceWholeFilesAndLeaveNothingBehindOnFailure)
{
    const char* path = "/var/mobile/Library/Preferences/com.example.plist";
    ASSERT_TRUE(fs().writeFileAtomically(path, bytesOf("first, longer contents")));
    ASSERT_TRUE(fs().writeFileAtomically(path, bytesOf("second")));
    EXPECT_EQ(fs().readFile(path).bytes, bytesOf("second"));
    // Listings include names that begin with a dot, so a temporary file left beside the target
    // would show up here. The same check is used after the failed writes below.
    EXPECT_EQ(fs().listDirectory("/var/mobile/Library/Preferences"),
        std::vector<std::string> { "com.example.plist" });

    // No folder, or a folder in the file's place: reported, nothing left over.
    EXPECT_FALSE(fs().writeFileAtomically("/var/mobile/Library/Inventorian/x.plist", bytesOf("x")));
    ASSERT_TRUE(fs().createDirectories("/tmp/folder"));
    EXPECT_FALSE(fs().writeFileAtomically("/tmp/folder", bytesOf("x")));
    EXPECT_EQ(fs().listDirectory("/tmp"), std::vector<std::string> { "folder" });

    // A write that fails half-way (the host refuses a file this large) keeps the old file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Going past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with EFBIG and the error can be checked.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again, and the restore below would then fail.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 65536 bytes against a limit of 4096, so the write stops on the way. The limit holds for the
    // whole process, so the result is kept and checked only once the old limit is back; the test's
    // own output could run into it otherwise.
    const device::WriteResult written
        = fs().writeFileAtomically(path, foundation::Data(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error(), EFBIG) << written.problem();
    EXPECT_EQ(fs().readFile(path).bytes, bytesOf("second"));
    EXPECT_EQ(fs().listDirectory("/var/mobile/Library/Preferences"),
        std::vector<std::string> { "com.example.plist" });
}

// A writer killed before its rename leaves its temporary file: the next write of that file
// removes such files more than a minute old and leaves a younger one (another writer's, at
// work) and every other name alone. The file gets the permission bits asked for.
TEST_F(FileSystemTest, AWriteClearsStaleTemporaryFilesAndSetsItsPermissions)
{
    const char* path = "/var/mobile/Library/Preferences/com.example.plist";
    const stdfs::path folder = root() / "var/mobile/Library/Preferences";
    stdfs::create_directories(folder);
    const auto aged = stdfs::file_time_type::clock::now() - std::chrono::minutes(2);
    // Only the first name is to go: a dot, the target's name, another dot and six characters, and
    // two minutes old. "young1" also has six characters but is fresh, "toolong7" has eight, the
    // fourth belongs to another file's writes, and the last has no such form.
    for (const char* name : { ".com.example.plist.Ab12Cd", ".com.example.plist.young1",
             ".com.example.plist.toolong7", ".other.plist.Ab12Cd", "notes.txt" }) {
        std::ofstream(folder / name) << "left";
        // The stream is a temporary that is closed at the end of the line before, so no late flush
        // can overwrite the age set here.
        if (std::string_view(name) != ".com.example.plist.young1")
            stdfs::last_write_time(folder / name, aged);
    }
    ASSERT_TRUE(fs().writeFileAtomically(path, bytesOf("secret"), 0600));
    EXPECT_EQ(fs().listDirectory("/var/mobile/Library/Preferences"),
        (std::vector<std::string> { ".com.example.plist.toolong7", ".com.example.plist.young1",
            ".other.plist.Ab12Cd", "com.example.plist", "notes.txt" }));
    EXPECT_EQ(stdfs::status(folder / "com.example.plist").permissions() & stdfs::perms::all,
        stdfs::perms::owner_read | stdfs::perms::owner_write);
    // The file has mode 0600 at this point and ends up with 0644 when none is asked for: the
    // permissions come from each write and are not carried over from the file it replaces.
    ASSERT_TRUE(fs().writeFileAtomically(path, bytesOf("open")));
    EXPECT_EQ(stdfs::status(folder / "com.example.plist").permissions() & stdfs::perms::all,
        stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read
            | stdfs::perms::others_read);
}

TEST_F(FileSystemTest, AnArmedFaultFailsOneWriteOnceAndLeavesTheOldFileWhole)
{
    using Step = device::FileSystemFaults::Step;
    using Fault = device::FileSystemFaults::Fault;
    const char* folder = "/var/mobile/Library/Preferences";
    const std::string path = std::string(folder) + "/com.example.plist";
    // The answer names the error, so a full disk can be told by its name (a cut-short write
    // ends as a full disk does).
    struct Case {
        Step step;
        Fault fault;
        int error;
        const char* named;
    };
    // Each step is paired with the errors it can give, in the order a write goes through them.
    // Whichever step fails, the result must be the same: the old file whole and the folder without
    // a temporary file.
    const Case cases[] = {
        { Step::Write, Fault::NoSpace, ENOSPC, "no space left on device (ENOSPC)" },
        { Step::Write, Fault::IOError, EIO, "(EIO)" },
        { Step::Write, Fault::Truncated, ENOSPC, "(ENOSPC)" },
        { Step::Flush, Fault::NoSpace, ENOSPC, "(ENOSPC)" },
        { Step::Flush, Fault::IOError, EIO, "(EIO)" },
        { Step::Rename, Fault::NoSpace, ENOSPC, "(ENOSPC)" },
        { Step::Rename, Fault::IOError, EIO, "(EIO)" },
    };
    for (const Case& c : cases) {
        const std::string what = "step " + std::to_string(static_cast<int>(c.step)) + ", fault "
            + std::to_string(static_cast<int>(c.fault));
        // Puts the old contents back, since the round before ended with a successful write of the
        // new ones.
        ASSERT_TRUE(fs().writeFileAtomically(path, bytesOf("the old contents"))) << what;
        fs().faults().failNext(c.step, c.fault);
        const device::WriteResult failed
            = fs().writeFileAtomically(path, bytesOf("the new contents"));
        EXPECT_FALSE(failed) << what;
        EXPECT_EQ(failed.error(), c.error) << what;
        EXPECT_NE(failed.problem().find(c.named), std::string::npos)
            << what << ": " << failed.problem();
        EXPECT_EQ(fs().readFile(path).bytes, bytesOf("the old contents")) << what;
        EXPECT_EQ(fs().listDirectory(folder), std::vector<std::string> { "com.example.plist" })
            << what << ": the temporary file is gone";
        // Striking uses the fault up, which is why the same write goes through on the next try
        // without a call to clear.
        EXPECT_FALSE(fs().faults().armed(c.step)) << what;
        EXPECT_TRUE(fs().writeFileAtomically(path, bytesOf("the new contents"))) << what;
        EXPECT_EQ(fs().readFile(path).bytes, bytesOf("the new contents")) << what;
    }

    // A cut-short write of a single byte takes nothing at all, and still ends.
    fs().faults().failNext(Step::Write, Fault::Truncated);
    EXPECT_FALSE(fs().writeFileAtomically(path, bytesOf("x")));

    // A fault waits for its step: reads and a write that fails before it leave it armed.
    fs().faults().failNext(Step::Rename, Fault::IOError);
    (void)fs().readFile(path);
    EXPECT_FALSE(fs().writeFileAtomically("/None/file", bytesOf("x")));
    EXPECT_TRUE(fs().faults().armed(Step::Rename));
    // The rename fault is still armed here and would otherwise fail the next write.
    fs().faults().clear();
    EXPECT_TRUE(fs().writeFileAtomically(path, bytesOf("cleared")));

    // Passing lets writes through before the fault strikes: here the second one fails.
    fs().faults().failNext(Step::Flush, Fault::IOError, 1);
    EXPECT_TRUE(fs().writeFileAtomically(path, bytesOf("first")));
    // With a count of 1 the first flush passes and uses up the count, but the fault stays armed;
    // the second flush is struck and the third write is free again.
    EXPECT_TRUE(fs().faults().armed(Step::Flush));
    EXPECT_FALSE(fs().writeFileAtomically(path, bytesOf("second")));
    EXPECT_EQ(fs().readFile(path).bytes, bytesOf("first"));
    EXPECT_TRUE(fs().writeFileAtomically(path, bytesOf("third")));
}

// An observer hears of every replacement that went in place, in order, with the path as the
// writer named it and the bytes it put down; failed writes and writes after its subscription
// ended are not heard of, and one observer ending its subscription leaves the others.
TEST_F(FileSystemTest, ObserversHearOfEveryCompletedReplacementWhileSubscribed)
{
    using Step = device::FileSystemFaults::Step;
    using Fault = device::FileSystemFaults::Fault;
    using Heard = std::vector<std::pair<std::string, std::string>>;
    ASSERT_TRUE(fs().createDirectories("/var/mobile/Library"));
    Heard first, second;
    // The observer keeps a reference to the vector, so the vector has to outlive the subscription.
    // Both are declared before the subscriptions and so are destroyed after them. The path and the
    // bytes are copied into strings because the observer gets them only as a view and a reference.
    auto hear = [](Heard& heard) {
        return [&heard](std::string_view path, const foundation::Data& bytes) {
            heard.emplace_back(std::string(path), std::string(bytes.begin(), bytes.end()));
        };
    };
    auto firstSubscription = fs().observeReplacements(hear(first));
    {
        // This subscription ends by going out of scope at the closing brace, the first one by a
        // call to cancel; both ways must stop the reports.
        auto secondSubscription = fs().observeReplacements(hear(second));
        EXPECT_TRUE(fs().writeFileAtomically("/var/mobile/Library/a", bytesOf("one")));
        // The fault strikes at the rename, after the new bytes were written to the temporary file.
        // An observer told at the time of writing would hear of contents that never went in place.
        fs().faults().failNext(Step::Rename, Fault::IOError);
        EXPECT_FALSE(fs().writeFileAtomically("/var/mobile/Library/a", bytesOf("lost")));
        EXPECT_FALSE(fs().writeFileAtomically("/var/mobile/None/b", bytesOf("lost")));
        EXPECT_TRUE(fs().createEmptyFile("/var/mobile/Library/empty")); // not a replacement
        EXPECT_TRUE(fs().writeFileAtomically("/var/mobile/Library/b", bytesOf("two")));
    }
    EXPECT_TRUE(fs().writeFileAtomically("/var/mobile/Library/a", bytesOf("three")));
    firstSubscription.cancel();
    EXPECT_TRUE(fs().writeFileAtomically("/var/mobile/Library/a", bytesOf("unheard")));

    EXPECT_EQ(
        second, (Heard { { "/var/mobile/Library/a", "one" }, { "/var/mobile/Library/b", "two" } }));
    EXPECT_EQ(first,
        (Heard { { "/var/mobile/Library/a", "one" }, { "/var/mobile/Library/b", "two" },
            { "/var/mobile/Library/a", "three" } }));
}

TEST_F(FileSystemTest, AFolderFaultStrikesOnlyWhenAFolderHasToBeMade)
{
    using Step = device::FileSystemFaults::Step;
    using Fault = device::FileSystemFaults::Fault;
    fs().faults().failNext(Step::CreateDirectory, Fault::NoSpace);
    EXPECT_TRUE(fs().createDirectories("/var/mobile/Library")); // there already
    // Two folders are missing and the fault strikes at the first, New, so neither is left behind.
    // That uses it up, and the same call then succeeds.
    EXPECT_FALSE(fs().createDirectories("/var/mobile/Library/New/Deeper"));
    EXPECT_FALSE(fs().exists("/var/mobile/Library/New"));
    EXPECT_TRUE(fs().createDirectories("/var/mobile/Library/New/Deeper"));

    // Making an empty file takes both steps: its folder, then the write of nothing.
    fs().faults().failNext(Step::CreateDirectory, Fault::IOError);
    EXPECT_FALSE(fs().createEmptyFile("/var/mobile/Other/flag"));
    fs().faults().failNext(Step::Write, Fault::NoSpace);
    // The folder fault is spent, so this call gets past making its folder and fails at the write;
    // the flag itself must not be left behind.
    EXPECT_FALSE(fs().createEmptyFile("/var/mobile/Other/flag"));
    EXPECT_FALSE(fs().exists("/var/mobile/Other/flag"));
    EXPECT_TRUE(fs().createEmptyFile("/var/mobile/Other/flag"));
}

TEST_F(FileSystemTest, FilesAndFoldersAreMadeListedAndRemoved)
{
    const char* flag = "/var/mobile/Library/Preferences/Flag";
    EXPECT_TRUE(fs().isDirectory("/var/mobile/Library/Preferences")); // every phone has it

    ASSERT_TRUE(fs().createEmptyFile("/Library/Deep/Down/File"));
    EXPECT_TRUE(fs().isDirectory("/Library/Deep/Down"));
    ASSERT_TRUE(fs().writeFileAtomically(flag, bytesOf("old")));
    // On a file that is already there this drops the contents, so it is no harmless way to make
    // sure that a file exists.
    ASSERT_TRUE(fs().createEmptyFile(flag));
    EXPECT_TRUE(fs().readFile(flag).bytes.empty());
    EXPECT_TRUE(fs().exists(flag));
    EXPECT_FALSE(fs().isDirectory(flag));

    ASSERT_TRUE(fs().createEmptyFile("/Library/Deep/b"));
    ASSERT_TRUE(fs().createEmptyFile("/Library/Deep/a"));
    // Sorted by character code and not in the order of making, so the capital D comes before the
    // small letters.
    EXPECT_EQ(fs().listDirectory("/Library/Deep"), (std::vector<std::string> { "Down", "a", "b" }));
    // A file or a missing folder gives no list at all, which differs from the empty list of an
    // empty folder, as for "/" at the end.
    EXPECT_FALSE(fs().listDirectory("/Library/Deep/a"));
    EXPECT_FALSE(fs().listDirectory("/Library/None"));

    EXPECT_FALSE(fs().removeFile("/Library/Deep")); // a folder is not a file
    EXPECT_TRUE(fs().removeFile(flag));
    // Removing a file that is not there is a failure, while removeTree below takes a missing path
    // for success.
    EXPECT_FALSE(fs().removeFile(flag));
    EXPECT_FALSE(fs().exists(flag));
    EXPECT_TRUE(fs().removeTree("/Library/Deep"));
    EXPECT_FALSE(fs().exists("/Library/Deep"));
    EXPECT_TRUE(fs().removeTree("/Library/Deep")); // nothing there is fine

    // Empties the device but keeps the root folder itself on the host, so the file system can
    // still be used afterwards.
    EXPECT_TRUE(fs().removeTree("/"));
    EXPECT_EQ(fs().listDirectory("/"), std::vector<std::string> {});
    EXPECT_TRUE(stdfs::is_directory(root()));
}

TEST_F(FileSystemTest, EveryOperationCountsOneCallOfItsKindWhetherOrNotItSucceeds)
{
    using Kind = device::FileSystemCallCounter::Kind;
    ASSERT_TRUE(fs().writeFileAtomically("/Library/a", bytesOf("a")));
    struct Case {
        const char* what;
        std::function<void(device::FileSystem&)> operation;
        Kind kind;
    };
    // The cases run in order on one device and build on each other: "write" makes /Library/b,
    // which "remove file" takes away later. Several fail on purpose, since a refused or failed
    // call counts just the same.
    const std::vector<Case> cases = {
        { "read", [](auto& files) { (void)files.readFile("/Library/a"); }, Kind::Read },
        { "read outside", [](auto& files) { (void)files.readFile("/../x"); }, Kind::Read },
        { "write", [](auto& files) { (void)files.writeFileAtomically("/Library/b", {}); },
            Kind::Write },
        { "write into no folder",
            [](auto& files) { (void)files.writeFileAtomically("/None/b", {}); }, Kind::Write },
        { "exists", [](auto& files) { (void)files.exists("/Library/a"); }, Kind::Lookup },
        { "is a folder", [](auto& files) { (void)files.isDirectory("/Library"); }, Kind::Lookup },
        { "host path", [](auto& files) { (void)files.hostPath("/Library/a"); }, Kind::Lookup },
        { "listing", [](auto& files) { (void)files.listDirectory("/Library"); }, Kind::Listing },
        { "remove file", [](auto& files) { (void)files.removeFile("/Library/b"); }, Kind::Removal },
        { "remove tree", [](auto& files) { (void)files.removeTree("/Library/c"); }, Kind::Removal },
        { "empty file", [](auto& files) { (void)files.createEmptyFile("/Library/c/d"); },
            Kind::Creation },
        { "folders", [](auto& files) { (void)files.createDirectories("/Library/e"); },
            Kind::Creation },
    };
    for (const Case& c : cases) {
        fs().calls().reset();
        ASSERT_EQ(fs().calls().total(), 0u) << c.what;
        c.operation(fs());
        // A total of one also shows that inner work is not counted: making /Library/c/d takes a
        // folder and a write, yet it is one creation.
        EXPECT_EQ(fs().calls().total(), 1u) << c.what;
        EXPECT_EQ(fs().calls().of(c.kind), 1u)
            << c.what << " counts as " << device::FileSystemCallCounter::name(c.kind);
    }

    // Each device counts its own calls.
    fs().calls().reset();
    // The second device's root lies inside the first one's, and still nothing done through it
    // shows in the first device's counts.
    auto other = device::Device::create(root() / "other");
    // Making the device reads its folder's record of the system version.
    const auto readsBefore = other->fileSystem().calls().of(Kind::Read);
    (void)other->fileSystem().readFile("/Library/a");
    EXPECT_EQ(fs().calls().total(), 0u);
    EXPECT_EQ(other->fileSystem().calls().of(Kind::Read), readsBefore + 1);
}

} // namespace
