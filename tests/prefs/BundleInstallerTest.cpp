#include "prefs/BundleInstaller.h"

#include "device/Device.h"
#include "prefs/Bundle.h"
#include "prefs/PreferenceEntry.h"
#include "support/DeviceFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using foundation::Value;
using prefs::PreferenceEntry;

using BundleInstallerTest = testsupport::DeviceTest;

TEST_F(BundleInstallerTest, CopiesTheResourcesAndWritesTheEntry)
{
    std::filesystem::path host = root().string() + "-resources";
    std::filesystem::create_directories(host / "art");
    std::ofstream(host / "List.plist") << "list";
    std::ofstream(host / "art" / "Icon.png") << "icon";
    std::filesystem::create_symlink("/etc/hostname", host / "outside");

    prefs::Bundle bundle("ExampleSettings");
    PreferenceEntry entry { "Example", "ExampleSettings", "art/Icon.png", "ExampleRoot" };
    auto installed = prefs::BundleInstaller::install(fs(), bundle, host, entry);
    std::filesystem::remove_all(host);
    ASSERT_TRUE(installed) << installed.error().message;

    auto list = fs().readFile(bundle.path() + "/List.plist");
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(std::string(list.bytes.begin(), list.bytes.end()), "list");
    EXPECT_TRUE(fs().exists(bundle.path() + "/art/Icon.png"));
    EXPECT_FALSE(fs().exists(bundle.path() + "/outside")) << "links are not followed";

    auto entries = PreferenceEntry::loadInstalled(fs());
    ASSERT_EQ(entries.entries.size(), 1u);
    EXPECT_TRUE(entries.refused.empty());
    const auto& read = entries.entries[0];
    EXPECT_EQ(read.label, "Example");
    EXPECT_EQ(read.detail, "ExampleRoot");
    EXPECT_EQ(
        read.iconPath(), "/System/Library/PreferenceBundles/ExampleSettings.bundle/art/Icon.png");

    auto missing = prefs::BundleInstaller::installResources(fs(), bundle, host);
    EXPECT_FALSE(missing) << "a host folder that is not there";
}

struct EntryCase {
    const char* name;
    Value entry;
    const char* messagePart;
};

class RefusedEntryTest : public ::testing::TestWithParam<EntryCase> { };

Value entryWith(const char* key, Value value)
{
    Value entry = Value::dict({ { "label", "Pane" }, { "bundle", "PaneSettings" },
        { "detail", "PaneRoot" }, { "icon", "Icon.png" } });
    if (value.isNull())
        entry.erase(key);
    else
        entry.set(key, std::move(value));
    return Value::dict({ { "entry", entry } });
}

TEST_P(RefusedEntryTest, IsRefusedWithTheReason)
{
    auto entry = PreferenceEntry::fromPropertyList(GetParam().entry);
    ASSERT_FALSE(entry) << GetParam().name;
    EXPECT_NE(entry.error().message.find(GetParam().messagePart), std::string::npos)
        << entry.error().message;
}

INSTANTIATE_TEST_SUITE_P(Entries, RefusedEntryTest,
    ::testing::Values(EntryCase { "NoEntry", Value::dict(), "\"entry\"" },
        EntryCase { "NoLabel", entryWith("label", {}), "\"label\"" },
        EntryCase { "EmptyBundle", entryWith("bundle", ""), "\"bundle\"" },
        EntryCase { "DetailNumber", entryWith("detail", 3), "\"detail\"" },
        EntryCase {
            "BundleLeavesTheFolder", entryWith("bundle", "../../../var/mobile"), "no bundle name" },
        EntryCase { "BundleIsParent", entryWith("bundle", ".."), "no bundle name" },
        EntryCase { "IconLeavesTheBundle", entryWith("icon", "../Other.bundle/Icon.png"),
            "no file of the bundle" },
        EntryCase { "IconClimbsOutOfASubfolder", entryWith("icon", "art/../../Icon.png"),
            "no file of the bundle" },
        EntryCase {
            "IconAbsolute", entryWith("icon", "/var/mobile/Icon.png"), "no file of the bundle" },
        EntryCase { "NotALink", entryWith("cell", "PSSwitchCell"), "\"cell\"" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceEntryTest, ReadsBackWhatItWrites)
{
    PreferenceEntry entry { "Kestrum Pro", "KestrumProSettings6", "KestrumProSettingsIcon.png",
        "KestrumProSettingsAppDelegate" };
    auto read = PreferenceEntry::fromPropertyList(entry.toPropertyList());
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->label, entry.label);
    EXPECT_EQ(read->bundle, entry.bundle);
    EXPECT_EQ(read->icon, entry.icon);
    EXPECT_EQ(read->detail, entry.detail);
    EXPECT_EQ(entry.toPropertyList().get("entry").get("cell"), Value("PSLinkCell"));
    EXPECT_EQ(entry.filePath(), "/Library/PreferenceLoader/Preferences/KestrumProSettings6.plist");
}

} // namespace
