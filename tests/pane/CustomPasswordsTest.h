#pragma once

// The custom passwords page as the owner meets it: the home list open over a record with the
// main password "1234", the companion's list file and some lock entries; the "Custom Passwords"
// row presents the page in its wrapper, and the identity prompt asks for the main password.
//
//     writeListFile({ app("Notes", notes), app("Maps", maps) });
//     auto page = openCustomPasswords({ { "Identifiers", Value::array({ lockEntry(notes) }) } });
//     enterPassword("1234");              // the prompt's "Enter", then the loading
//     EXPECT_EQ(headers(page), (std::vector<std::string> { "1234" }));

#include "PaneTest.h"
#include "pane/pages/KestrumCustomPassController.h"
#include "pane/pages/KestrumPasswordCustom.h"
#include "support/product/LockPage.h"
#include "ui/TableView.h"

#include <string>
#include <vector>

namespace panetest {

using kestrum::KestrumCustomPassController;
using kestrum::KestrumPasswordCustom;

class CustomPasswordsTest : public PaneTest {
protected:
    static constexpr const char* notes = "com.apple.mobilenotes";
    static constexpr const char* maps = "com.apple.Maps";
    static constexpr const char* camera = "com.apple.camera";

    // The identity prompt's answer and the loading panel each wait this long.
    static constexpr double step = 0.1;

    // The lock page, where a road test locks the applications first.
    testsupport::LockPage lockPage { settings };

    // Opens the home list, merges `extra` into the record and taps "Custom Passwords"; answers
    // the page the wrapper carries, with its identity prompt up.
    std::shared_ptr<KestrumPasswordCustom> openCustomPasswords(
        const foundation::Dictionary& extra = {})
    {
        settings.openFromHomeList("Custom Passwords", extra);
        return customPage();
    }

    // The page of the wrapper Settings presents, or null.
    std::shared_ptr<KestrumPasswordCustom> customPage()
    {
        auto wrapper = std::dynamic_pointer_cast<KestrumCustomPassController>(
            settingsNavigation()->presentedViewController());
        return wrapper
            ? std::dynamic_pointer_cast<KestrumPasswordCustom>(wrapper->topViewController())
            : nullptr;
    }

    // Types the password into the prompt on top, presses its first button and lets the
    // loading run.
    void answerPrompt(const std::string& text, const std::string& button)
    {
        auto prompt = topAlert();
        ASSERT_TRUE(prompt) << "a prompt is up";
        ASSERT_NO_FATAL_FAILURE(testsupport::typeAndTap(text, button));
        advance(2 * step);
    }
    void enterPassword(const std::string& text) { answerPrompt(text, "Enter"); }

    // Taps "Add New Password" and creates the password.
    void createPassword(const std::string& text)
    {
        auto tapped = driver().tapControl(KestrumPasswordCustom::addRowText);
        ASSERT_TRUE(tapped) << tapped.message;
        ASSERT_TRUE(topAlert() && topAlert()->tag() == KestrumPasswordCustom::newPasswordTag)
            << "the New Password prompt is up";
        answerPrompt(text, "Create");
    }

    void pressBarButton(const std::string& title)
    {
        auto tapped = driver().tapControl(title);
        ASSERT_TRUE(tapped) << tapped.message;
        advance(step);
    }

    // The password headers of the page's sections, in order (section 0 has none).
    static std::vector<std::string> headers(const std::shared_ptr<KestrumPasswordCustom>& page)
    {
        std::vector<std::string> titles;
        auto& table = *page->homeTable();
        for (int section = 1; section < table.numberOfSections(); ++section)
            titles.push_back(table.headerTitle(section).value_or("(none)"));
        return titles;
    }

    // The labels of a section's rows, in order.
    static std::vector<std::string> rows(
        const std::shared_ptr<KestrumPasswordCustom>& page, int section)
    {
        std::vector<std::string> labels;
        auto& table = *page->homeTable();
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
            auto cell = table.dataSource()->tableViewCellForRowAtIndexPath(table, { section, row });
            labels.push_back(cell->label());
        }
        return labels;
    }

    // The password of each lock entry, by bundle identifier, in entry order.
    std::vector<std::pair<std::string, std::string>> entryPasswords()
    {
        std::vector<std::pair<std::string, std::string>> passwords;
        for (const auto& entry : lockEntries())
            passwords.emplace_back(
                entry.get("BundleID").description(), entry.get("Password").description());
        return passwords;
    }

    std::vector<std::string> storedPasswords()
    {
        std::vector<std::string> passwords;
        if (auto stored = setting("CustomPasswords"); stored && stored->asArray()) {
            for (const auto& password : *stored->asArray())
                passwords.push_back(password.description());
        }
        return passwords;
    }
};

} // namespace panetest
