/*
 * Checks that the settings accessors used by the pane work on the record the rest of the product
 * reads. Each test launches Settings first, writes through one accessor and reads back through
 * another, so agreement between them is the thing proved. The last test covers the one call here
 * that posts a notification instead of touching the record.
 */
#include "pane/model/PaneSettings.h"

#include "PaneTest.h"
#include "pane/model/PaneEdition.h"
#include "store/SettingsKeys.h"

namespace panetest {

namespace {

using kestrum::PaneSettings;
using kestrum::SettingsWrite;
using Page = kestrum::KestrumProSettingsAppDelegate;
namespace Key = kestrum::SettingsKey;

class PaneSettingsTest : public PaneTest { };

TEST_F(PaneSettingsTest, TheIOS6PaneReadsAndWritesTheEncryptedRecord)
{
    launchSettings();
    // Asserted rather than expected, since the round trip below is meant for this edition alone.
    ASSERT_EQ(kestrum::PaneEdition::current(), kestrum::PaneEdition::Kind::iOS6);
    EXPECT_EQ(PaneSettings::writeDictToSave(foundation::Dictionary {
                  { Key::LockSelf, true }, { Key::UniversalPassword, "1234" } }),
        SettingsWrite::Written);
    EXPECT_EQ(setting(Key::UniversalPassword), Value("1234"));
    EXPECT_EQ(PaneSettings::setting(Key::UniversalPassword), Value("1234"));
    auto lockSelf = PaneSettings::setting(Key::LockSelf, true);
    ASSERT_TRUE(lockSelf);
    EXPECT_TRUE(lockSelf->boolValue());

    EXPECT_EQ(
        PaneSettings::removeObjectForMyKey(std::string(Key::LockSelf)), SettingsWrite::Written);
    EXPECT_FALSE(setting(Key::LockSelf));
}

TEST_F(PaneSettingsTest, TheRootPagesAccessorsAreTheCores)
{
    launchSettings();
    ASSERT_EQ(Page::writeDictToSave(foundation::Dictionary { { Key::SafetyWord, "Secret" } }),
        SettingsWrite::Written);
    EXPECT_EQ(PaneSettings::setting(Key::SafetyWord), Value("Secret"));
    EXPECT_EQ(Page::setting(Key::SafetyWord), Value("Secret"));
    EXPECT_EQ(Page::getObjectWithKey(std::string(Key::SafetyWord), false), Value("Secret"));
    EXPECT_EQ(Page::removeObjectForMyKey(std::string(Key::SafetyWord)), SettingsWrite::Written);
    // An empty answer means the key is gone; a value stored as false or as empty text would still
    // fail here.
    EXPECT_FALSE(PaneSettings::setting(Key::SafetyWord));
}

TEST_F(PaneSettingsTest, DelayLoadAsksTheCompanion)
{
    launchSettings();
    PaneSettings::delayLoad();
    EXPECT_EQ(darwinPosts("tovu.invt.reloadinfo"), 1);
    // The zero pins that delayLoad posts just the first of these two names.
    EXPECT_EQ(darwinPosts("tovu.kestrumpro.grabapps"), 0);
}

} // namespace
} // namespace panetest
