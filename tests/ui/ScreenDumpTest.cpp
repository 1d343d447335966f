#include "ui/ScreenDump.h"

#include "UiTest.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

class ScreenDumpTest : public uitest::UiTest {
protected:
    // The settings-like screen: a navigation stack with one titled page
    // holding a badge label, and a password prompt over it.
    void buildScreen()
    {
        page = ui::ViewController::create();
        page->setTitle("Kestrum Pro");
        page->navigationItem()->setRightBarButtonItem(
            ui::BarButtonItem::create("Reset", ui::BarButtonItemStyle::Bordered, [] {}));
        auto badge = ui::Label::create({ 245, 11, 35, 30 }, "3");
        badge->setTag(1264);
        page->view()->addSubview(badge);
        navigation = ui::NavigationController::create(page);
        window = ui::Window::create();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();

        prompt = ui::AlertView::create("Kestrum Pro", "Please enter your password:", {},
            std::nullopt, { "Enter", "Forgot Pass" });
        prompt->setAlertViewStyle(ui::AlertViewStyle::SecureTextInput);
        prompt->textFieldAtIndex(0)->setPlaceholder("Enter Password");
        prompt->textFieldAtIndex(0)->setKeyboardType(ui::KeyboardType::NumberPad);
        prompt->setTag(19);
        prompt->show();
        driver().typeText("1234");
    }

    static const Json* findTag(const Json& view, int tag)
    {
        if (view.value("tag", 0) == tag)
            return &view;
        if (view.contains("subviews")) {
            for (const auto& subview : view["subviews"]) {
                if (const Json* found = findTag(subview, tag))
                    return found;
            }
        }
        return nullptr;
    }

    std::shared_ptr<ui::ViewController> page;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::AlertView> prompt;
};

TEST_F(ScreenDumpTest, DescribesControllersViewsAndPrompts)
{
    buildScreen();
    Json screen = ui::ScreenDump::capture(application());

    EXPECT_EQ(screen["state"], "active");
    ASSERT_EQ(screen["windows"].size(), 1u);
    const Json& shown = screen["windows"][0];
    EXPECT_EQ(shown["key"], true);
    const Json& root = shown["rootViewController"];
    EXPECT_EQ(root["class"], "UINavigationController");
    EXPECT_EQ(root["barStyle"], 0);
    const Json& top = root["viewControllers"][0];
    EXPECT_EQ(top["title"], "Kestrum Pro");
    EXPECT_EQ(top["navigationItem"]["right"],
        Json::parse(R"({"title": "Reset", "style": 1, "enabled": true})"));
    EXPECT_TRUE(top["navigationItem"]["left"].is_null());

    const Json* badge = findTag(shown["view"], 1264);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ((*badge)["class"], "UILabel");
    EXPECT_EQ((*badge)["frame"], Json::parse("[245, 11, 35, 30]"));
    EXPECT_EQ((*badge)["text"], "3");

    ASSERT_EQ(screen["panels"].size(), 1u);
    const Json& alert = screen["panels"][0];
    EXPECT_EQ(alert["kind"], "alert");
    EXPECT_EQ(alert["class"], "UIAlertView");
    EXPECT_EQ(alert["tag"], 19);
    EXPECT_EQ(alert["title"], "Kestrum Pro");
    EXPECT_EQ(alert["message"], "Please enter your password:");
    EXPECT_EQ(alert["buttons"], Json::parse(R"(["Enter", "Forgot Pass"])"));
    const Json& field = alert["fields"][0];
    EXPECT_EQ(field["placeholder"], "Enter Password");
    EXPECT_EQ(field["secure"], true);
    EXPECT_EQ(field["keyboardType"], 4);
    EXPECT_EQ(field["text"], "\u2022\u2022\u2022\u2022") << "a secure text shows as bullets";
    EXPECT_EQ(screen["firstResponder"]["class"], "UITextField");
}

TEST_F(ScreenDumpTest, SameScreenGivesTheSameText)
{
    buildScreen();
    std::string first = ui::ScreenDump::text();
    std::string second = ui::ScreenDump::text();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.find("1234"), std::string::npos) << "the typed password never appears";
    driver().tapControl("Forgot Pass");
    EXPECT_NE(ui::ScreenDump::text(), first);
    EXPECT_TRUE(ui::ScreenDump::capture(application())["panels"].empty());
}

} // namespace
