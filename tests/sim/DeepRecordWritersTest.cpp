// Every writer of the settings file and of the property-list files beside it refuses a record
// that no reader could open again (nested deeper than the readers read), before it writes: the
// file on disk keeps its bytes. One table over the writers: the pane's and the guard's
// accessors, the settings file as the home-screen locker writes it, the property-list file
// writer the companion's files and the home screen's go through, the scenario steps
// `set-setting` and `write-plist`, and the settings tool's `set` and `import`.

#include "RunnerTest.h"
#include "apps/PropertyListFile.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "foundation/Value.h"
#include "guard/KestrumProAppDelegatePCM.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneSettings.h"
#include "store/SettingsFile.h"
#include "tools/SettingsTool.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace sim {
namespace {

using simtest::Outcome;
namespace paths = kestrum::paths;

foundation::Value nestedValue(int levels)
{
    foundation::Value value = "leaf";
    for (int i = 0; i < levels; ++i)
        value = foundation::Value::array({ value });
    return value;
}

std::string nestedJson(int levels)
{
    return std::string(static_cast<std::size_t>(levels), '[') + "\"leaf\""
        + std::string(static_cast<std::size_t>(levels), ']');
}

// The deepest JSON the readers of outside text take (512 levels) still makes a record the
// earlier editions' plain file cannot hold (its root dictionary counts); the encrypted archive
// holds it, so its writers are given one level more, which the JSON readers refuse themselves.
constexpr int plainDeep = 512;
constexpr int archiveDeep = 513;

class DeepRecordWritersTest : public simtest::RunnerTest {
protected:
    // Runs the tool on this device's folder; answers its exit status.
    int tool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), { "--root", root().string() });
        std::ostringstream out;
        m_toolErr.str({});
        return kestrum::SettingsTool::run(arguments, out, m_toolErr);
    }

    // Runs the code inside a process of the device, as that process's own code.
    template <class F> auto in(const std::string& bundleIdentifier, F code)
    {
        device::Process::Scope scope(device().launch(bundleIdentifier));
        return code();
    }

    foundation::Data bytesAt(std::string_view path) { return fileSystem().readFile(path).bytes; }
    device::FileSystem& fileSystem() { return device().fileSystem(); }

    std::ostringstream m_toolErr;
};

struct Writer {
    const char* name;
    const char* version; // the device's system version: 6 and later encrypted, before plain
    std::string_view file; // the file the writer would replace
    // Tries to write the deep record; true when the writer refused it.
    std::function<bool()> refuses;
};

TEST_F(DeepRecordWritersTest, EveryWriterRefusesARecordNoReaderCouldOpenAndLeavesTheFile)
{
    using kestrum::SettingsWrite;
    const std::string list(paths::applicationListFile);
    auto deepNote = [](int levels) {
        return foundation::Dictionary { { "Note", nestedValue(levels) } };
    };

    const Writer writers[] = {
        { "the pane's accessors, encrypted file", "6.1.3", paths::settingsFile,
            [&] {
                return in("com.apple.Preferences", [&] {
                    return kestrum::PaneSettings::writeDictToSave(deepNote(archiveDeep))
                        == SettingsWrite::Failed;
                });
            } },
        { "the pane's accessors, plain file", "5.1", paths::settingsFile,
            [&] {
                return in("com.apple.Preferences", [&] {
                    kestrum::PaneEdition::setCurrent(kestrum::PaneEdition::Kind::iOS5);
                    return kestrum::PaneSettings::writeDictToSave(deepNote(plainDeep))
                        == SettingsWrite::Failed;
                });
            } },
        { "the guard's accessors", "6.1.3", paths::settingsFile,
            [&] {
                return in("com.apple.mobileslideshow", [&] {
                    return kestrum::KestrumProAppDelegatePCM::writeDictToSave(deepNote(archiveDeep))
                        == SettingsWrite::Failed;
                });
            } },
        { "the locker's settings file, plain", "5.1", paths::settingsFile,
            [&] {
                return in("com.apple.springboard", [&] {
                    auto file = kestrum::SettingsFile::current(
                        kestrum::SettingsFormat::PlainPropertyList);
                    return file.merge({ { "ApplicationData",
                               foundation::Value::array({ nestedValue(plainDeep) }) } })
                        == SettingsWrite::Failed
                        && file.writeProblem().find("nests deeper") != std::string::npos;
                });
            } },
        { "the property-list file writer of the companion's files", "6.1.3",
            paths::applicationListFile,
            [&] {
                auto written = apps::PropertyListFile::write(fileSystem(), list,
                    foundation::Value::dict({ { "ApplicationData", nestedValue(archiveDeep) } }));
                return !written
                    && written.error().message.find("could not be read back") != std::string::npos;
            } },
        { "set-setting, encrypted file", "6.1.3", paths::settingsFile,
            [&] {
                return play("set-setting Note " + nestedJson(archiveDeep) + "\n")
                    == Outcome::ScriptError;
            } },
        { "set-setting, plain file", "5.1", paths::settingsFile,
            [&] {
                return play("set-setting Note " + nestedJson(plainDeep) + "\n") == Outcome::Failed;
            } },
        { "write-plist", "6.1.3", paths::applicationListFile,
            [&] {
                return play("write-plist " + list
                           + " {\"ApplicationData\": " + nestedJson(plainDeep) + "}\n")
                    == Outcome::ScriptError;
            } },
        { "the tool's set, encrypted file", "6.1.3", paths::settingsFile,
            [&] {
                return tool({ "set", "Note", nestedJson(archiveDeep) })
                    == kestrum::SettingsTool::exitBadInput;
            } },
        { "the tool's set, plain file", "5.1", paths::settingsFile,
            [&] {
                return tool({ "--plain", "set", "Note", nestedJson(plainDeep) })
                    == kestrum::SettingsTool::exitBadInput;
            } },
        { "the tool's import, plain file", "5.1", paths::settingsFile,
            [&] {
                const auto json = root() / "deep-record.json";
                std::ofstream(json)
                    << "{\"FirstOpened\": true, \"Note\": " << nestedJson(plainDeep) << "}";
                return tool({ "--plain", "import", json.string() })
                    == kestrum::SettingsTool::exitBadInput;
            } },
    };

    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        restart();
        // A readable file of each kind is there first: the record, and the companion's list.
        ASSERT_EQ(play(std::string("device version ") + writer.version
                      + "\nset-setting UniversalPassword \"1234\"\nwrite-plist " + list
                      + " {\"ApplicationData\": []}\n"),
            Outcome::Passed)
            << err();
        const foundation::Data before = bytesAt(writer.file);
        ASSERT_FALSE(before.empty());

        EXPECT_TRUE(writer.refuses()) << err() << m_toolErr.str();
        EXPECT_EQ(bytesAt(writer.file), before);
        EXPECT_EQ(play("expect setting UniversalPassword \"1234\"\n"), Outcome::Passed) << err();
    }
}

} // namespace
} // namespace sim
