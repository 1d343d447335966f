#include "EditionTest.h"
#include "contracts/Notifications.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneSettings.h"
#include "store/SettingsKeys.h"
#include "store/SettingsStore.h"

namespace editionstest {

namespace {

using kestrum::PaneSettings;
namespace Key = kestrum::SettingsKey;

class EditionSettingsTest : public EditionTest {
protected:
    int grabs()
    {
        int count = 0;
        for (const auto& post : device().darwinCenter().posts())
            count += post.name == kestrum::darwin::earlier::grabApps;
        return count;
    }
};

// The settings core follows the edition of the process: the plain file, and the locker asked
// to gather the applications.
TEST_F(EditionSettingsTest, TheCoreUsesThePlainFileAndAsksTheLocker)
{
    for (const char* version : { "4.3", "5.1" }) {
        SCOPED_TRACE(version);
        TearDown();
        SetUp();
        prepare(version);
        openPane();
        ASSERT_NE(kestrum::PaneEdition::current(), kestrum::PaneEdition::Kind::iOS6);

        EXPECT_EQ(
            PaneSettings::writeDictToSave(foundation::Dictionary { { Key::SafetyWord, "Secret" } }),
            kestrum::SettingsWrite::Written);
        EXPECT_EQ(setting(Key::SafetyWord), Value("Secret"));
        EXPECT_EQ(PaneSettings::setting(Key::SafetyWord), Value("Secret"));
        // The file itself is the plain form (the encrypted readers would go by its good copy).
        EXPECT_FALSE(kestrum::SettingsStore::file().read().present());

        int before = grabs();
        PaneSettings::delayLoad();
        EXPECT_EQ(grabs(), before + 1);
    }
}

} // namespace
} // namespace editionstest
