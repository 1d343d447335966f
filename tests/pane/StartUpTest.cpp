#include "PaneTest.h"
#include "store/SettingsKeys.h"

namespace panetest {
namespace {

using StartUpTest = PaneTest;

TEST_F(StartUpTest, FirstOpeningSeedsTheRecordAndShowsTheStartList)
{
    openPane();
    EXPECT_EQ(setting("Version"), Value("3.1.7"));
    EXPECT_TRUE(fs().exists(kestrum::paths::enableFlagFile));
    EXPECT_EQ(rowIdentifiers(), (std::vector<std::string> { "Title", "Setup", "Email" }));
}

} // namespace
} // namespace panetest
