// kestrum-settings writing the settings file of a device folder, killed with SIGKILL at random
// moments: after every kill the file and its good copy each decode to one of the two records the
// writers alternate between, and whatever a killed writer left behind never stops the next write.

#include "contracts/Paths.h"
#include "device/FileSystem.h"
#include "device/SystemVersionFile.h"
#include "store/SettingsFile.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace kestrum {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kills = 200;
// The loop stops early rather than run past this, on a machine too busy to finish it.
constexpr auto timeBudget = std::chrono::seconds(20);

class KillDuringWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder = (fs::temp_directory_path() / "kestrum-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        m_root = folder;
        // The tool works only on a device folder: one that holds the phone's version record.
        device::FileSystem fileSystem(m_root);
        ASSERT_TRUE(device::SystemVersionFile::write(fileSystem, "6.1.3"));
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Starts `kestrum-settings --root ROOT <arguments>`; its output goes nowhere.
    pid_t start(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words { KESTRUM_SETTINGS_PROGRAM, "--root", m_root.string() };
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(error, 0) << "cannot start " << argv[0];
        return error == 0 ? pid : -1;
    }

    // The exit status, or -signal when the program was killed.
    static int wait(pid_t pid)
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR)
                return -1000;
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }

    int runToEnd(const std::vector<std::string>& arguments)
    {
        pid_t pid = start(arguments);
        return pid < 0 ? -1000 : wait(pid);
    }

    fs::path m_root;
};

TEST_F(KillDuringWriteTest, TheSettingsFileIsAlwaysOneOfTheTwoRecords)
{
    // A record large enough that a write takes a while: the window a kill can land in.
    const std::string padding(32 * 1024, 'k');
    const fs::path record = m_root / "record.json";
    std::ofstream(record) << R"({"Which": "first", "Padding": ")" << padding << "\"}";
    ASSERT_EQ(runToEnd({ "import", record.string(), "--force" }), 0);
    const std::string values[2] = { "\"first\"", "\"second\"" };

    device::FileSystem files(m_root);
    const SettingsCodec goodCopy(SettingsFormat::EncryptedArchive, defaultSettingsPassphrase());
    const SettingsFile file(files, std::string(SettingsFilePath), goodCopy);

    // How long one write takes here, to spread the kills over it.
    const auto started = Clock::now();
    ASSERT_EQ(runToEnd({ "set", "Which", values[1] }), 0);
    const auto oneWrite
        = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);

    std::mt19937 random(20261216);
    std::uniform_int_distribution<long> delay(0, oneWrite.count() * 3 / 2);
    int killed = 0;
    int finished = 0;
    const auto deadline = Clock::now() + timeBudget;
    for (int round = 0; round < kills && Clock::now() < deadline; ++round) {
        pid_t pid = start({ "set", "Which", values[round % 2] });
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        const int status = wait(pid);
        if (status == -SIGKILL)
            ++killed;
        else
            EXPECT_EQ(status, 0) << "round " << round << ": a writer left alone succeeds";
        finished += status == 0;

        auto contents = file.read();
        ASSERT_TRUE(contents.present()) << "round " << round << ": " << contents.problem;
        const auto& record = contents.record;
        ASSERT_EQ(record.size(), 2u) << "round " << round;
        const foundation::Value which = record.at("Which");
        EXPECT_TRUE(which == foundation::Value("first") || which == foundation::Value("second"))
            << "round " << round << ": " << which.description();
        EXPECT_EQ(record.at("Padding"), foundation::Value(padding)) << "round " << round;

        // The good copy beside it is whole as well: one of the two records, never a torn one.
        auto copy = goodCopy.decode(files.readFile(paths::settingsGoodCopy).bytes);
        ASSERT_TRUE(copy) << "round " << round << ": " << copy.error().message;
        ASSERT_EQ(copy->size(), 2u) << "round " << round;
        const foundation::Value copied = copy->at("Which");
        EXPECT_TRUE(copied == foundation::Value("first") || copied == foundation::Value("second"))
            << "round " << round << ": " << copied.description();
        EXPECT_EQ(copy->at("Padding"), foundation::Value(padding)) << "round " << round;
    }
    EXPECT_GT(killed, 0) << "no writer was killed before it finished";
    std::cout << "[          ] " << killed << " writers killed, " << finished
              << " finished, write of " << oneWrite.count() << " us\n";

    // Whatever the killed writers left beside the file, the next writes go through and the
    // file holds what they wrote.
    for (const std::string& value : values) {
        ASSERT_EQ(runToEnd({ "set", "Which", value }), 0);
        EXPECT_EQ(file.read().record.at("Which").description(), value.substr(1, value.size() - 2));
        EXPECT_EQ(goodCopy.decode(files.readFile(paths::settingsGoodCopy).bytes)->at("Which"),
            file.read().record.at("Which"));
    }
}

// Two writers at once, as two real processes: each sets keys of its own, one program run a key,
// while the other does the same. Each read-modify-write holds the settings file's lock, so the
// record ends with every key both wrote (without it, a write made from a record read before the
// other's write would drop that write).
TEST_F(KillDuringWriteTest, TwoWritersAtOnceLoseNoUpdate)
{
    ASSERT_EQ(runToEnd({ "set", "Start", "0" }), 0);
    constexpr int keysEach = 40;
    auto writer = [this](const std::string& prefix) {
        int failures = 0;
        for (int i = 0; i < keysEach; ++i)
            failures += runToEnd({ "set", prefix + std::to_string(i), std::to_string(i) }) != 0;
        return failures;
    };
    auto first = std::async(std::launch::async, writer, "A");
    auto second = std::async(std::launch::async, writer, "B");
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get(), 0);

    device::FileSystem files(m_root);
    const SettingsFile file(files, std::string(SettingsFilePath),
        SettingsCodec(SettingsFormat::EncryptedArchive, defaultSettingsPassphrase()));
    const SettingsFile::Contents contents = file.read();
    ASSERT_TRUE(contents.present());
    int lost = 0;
    for (const char* prefix : { "A", "B" })
        for (int i = 0; i < keysEach; ++i)
            lost += !contents.record.contains(prefix + std::to_string(i));
    EXPECT_EQ(lost, 0) << "updates lost of " << 2 * keysEach;
}

} // namespace
} // namespace kestrum
