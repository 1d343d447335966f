#include "prefs/BundleLoader.h"

#include "PrefsTest.h"
#include "prefs/Bundle.h"
#include "prefs/BundleRegistry.h"

#include <gtest/gtest.h>

namespace {

using prefstest::PrefsTest;

class PanePage : public prefs::ListController {
public:
    PanePage()
        : prefs::ListController("PanePage")
    {
    }
};

TEST(BundleTest, LivesInThePreferenceBundlesFolder)
{
    EXPECT_EQ(prefs::Bundle("KestrumProSettings6").path(),
        "/System/Library/PreferenceBundles/KestrumProSettings6.bundle");
    prefs::BundleRegistry registry;
    registry.add(prefs::Bundle("B"));
    registry.add(prefs::Bundle("A"));
    EXPECT_EQ(registry.names(), (std::vector<std::string> { "A", "B" }));
    EXPECT_NE(registry.find("A"), nullptr);
    EXPECT_EQ(registry.find("C"), nullptr);
}

using BundleLoaderTest = PrefsTest;

TEST_F(BundleLoaderTest, LoadsClassesAndRunsTheEntryOncePerProcess)
{
    prefs::Bundle bundle("Pane");
    auto entries = std::make_shared<int>(0);
    bundle.addClass("PaneAlert", "UIAlertView");
    bundle.addControllerClass<PanePage>("PanePage", "PSListController");
    bundle.setLoadEntry([entries] {
        ++*entries;
        // Classes are there when the entry runs.
        EXPECT_NE(device::Process::current().runtime().getClass("PanePage"), nullptr);
    });
    // The page's list lives in the bundle's folder.
    ASSERT_TRUE(fs().createDirectories(bundle.path()));
    auto bytes = foundation::writePropertyList(
        foundation::Value::dict({ { "items",
            foundation::Value::array({ item({ { "cell", "PSSwitchCell" }, { "id", "On" } }) }) } }),
        foundation::Format::Xml);
    ASSERT_TRUE(fs().writeFileAtomically(bundle.path() + "/PaneList.plist", *bytes));

    auto& loader = prefs::BundleLoader::current();
    EXPECT_FALSE(loader.isLoaded("Pane"));
    EXPECT_FALSE(prefs::ControllerFactory::current().make("PanePage"));
    loader.load(bundle);
    loader.load(bundle);
    EXPECT_EQ(*entries, 1);
    EXPECT_TRUE(loader.isLoaded("Pane"));
    EXPECT_TRUE(process().runtime().isKindOf("PaneAlert", "UIView"));

    auto page
        = std::dynamic_pointer_cast<PanePage>(prefs::ControllerFactory::current().make("PanePage"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->className(), "PanePage");
    EXPECT_EQ(page->bundlePath(), bundle.path());
    auto list = page->loadSpecifiersFromPlistName("PaneList");
    ASSERT_TRUE(list) << list.error().message;
    EXPECT_EQ(list->at(0)->identifier(), "On");

    // Another process has loaded nothing.
    auto& other = device().launch("com.kestrum.other");
    device::Process::Scope scope(other);
    EXPECT_FALSE(prefs::BundleLoader::current().isLoaded("Pane"));
    EXPECT_EQ(other.runtime().getClass("PanePage"), nullptr);
    EXPECT_THROW(PanePage(), std::logic_error) << "an object of a class not loaded here";
    prefs::BundleLoader::current().load(bundle);
    EXPECT_EQ(*entries, 2);
}

} // namespace
