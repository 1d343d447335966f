#pragma once

// The lock applications page as the owner meets it: a phone with the product installed, the
// companion's application list file written by the test (or by the companion stand-in), the
// home list open. The companion's progress arrives as its Darwin notices, relayed by the root
// page, so every test goes through the relay as the page does on the phone.
//
//     writeListFile({ app("Camera", "com.apple.camera"), folder("Utilities", { ... }) });
//     auto page = openLockPage();      // the loading display is up
//     completeLoading();               // the companion's "apps loaded"
//     ASSERT_TRUE(tapTile("Camera"));

#include "AppTileTest.h"
#include "contracts/Notifications.h"
#include "foundation/PropertyList.h"
#include "pane/pages/KestrumAllAppsController.h"
#include "ui/ActionSheet.h"

namespace foundation {
// Values print as their description in failure messages.
inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.description();
}
} // namespace foundation

namespace panetest {

using kestrum::KestrumAllAppsController;

class LockPageTest : public AppTileTest {
protected:
    static Value folder(const std::string& name, std::initializer_list<std::string> members)
    {
        foundation::Array ids(members.begin(), members.end());
        return Value::dict({ { "AppName", name }, { "BundleID", name }, { "IsFolder", true },
            { "BundleIDs", Value::array(std::move(ids)) }, { "IconPath", "" } });
    }

    // The companion's list file with these records.
    void writeListFile(const foundation::Array& records)
    {
        auto bytes = foundation::writePropertyList(
            Value::dict({ { "ApplicationData", Value::array(records) } }), foundation::Format::Xml);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(fs().createDirectories(kestrum::paths::companionDataFolder));
        ASSERT_TRUE(fs().writeFileAtomically(kestrum::paths::applicationListFile, *bytes));
    }

    // Camera, Mail, Settings, Calculator, Notes and the Utilities folder (Calculator, Notes).
    void writeSmallPhone()
    {
        writeListFile({ app("Camera", "com.apple.camera"), app("Mail", "com.apple.mobilemail"),
            app("Settings", "com.apple.Preferences"), app("Calculator", "com.apple.calculator"),
            app("Notes", "com.apple.mobilenotes"),
            folder("Utilities", { "com.apple.calculator", "com.apple.mobilenotes" }) });
    }

    // Opens the home list and taps "Lock Applications"; answers the page on top.
    std::shared_ptr<KestrumAllAppsController> openLockPage(const foundation::Dictionary& extra = {})
    {
        openHomeList();
        if (!extra.empty())
            writeSettings(extra);
        auto tapped = lists().tapSpecifier("Lock Applications");
        EXPECT_TRUE(tapped) << tapped.message;
        runUntilIdle();
        return lockPage();
    }

    std::shared_ptr<KestrumAllAppsController> lockPage()
    {
        return std::dynamic_pointer_cast<KestrumAllAppsController>(topPage());
    }

    // The companion's notices, as it posts them.
    void companionStep() { darwinPost(kestrum::darwin::companionCheckOnApps); }
    void completeLoading()
    {
        darwinPost(kestrum::darwin::companionAppsLoaded);
        advance(AppTileGridFade);
    }
    void darwinPost(std::string_view name)
    {
        device().darwinCenter().post(name);
        runUntilIdle();
    }

    std::shared_ptr<AppsCustomView> tile(
        const std::shared_ptr<KestrumAllAppsController>& page, const std::string& name)
    {
        for (const auto& tile : page->appButtonsArray()) {
            if (tile->appDictionary().get("AppName").description() == name)
                return tile;
        }
        return nullptr;
    }

    ui::Driver::Result tapTile(const std::string& name) { return driver().tapControl(name); }

    std::shared_ptr<ui::ActionSheet> topSheet()
    {
        return std::dynamic_pointer_cast<ui::ActionSheet>(application().topPanel());
    }

    foundation::Array lockEntries()
    {
        auto stored = setting("Identifiers");
        return stored && stored->asArray() ? *stored->asArray() : foundation::Array();
    }

    static constexpr double AppTileGridFade = 0.6;
};

} // namespace panetest
