#include "prefs/SetupController.h"

#include "PrefsTest.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

#include <gtest/gtest.h>

namespace {

using prefstest::PrefsTest;
using prefstest::TestPage;

// A wrapper whose pages close it themselves: every press reaches the base as
// button 1.
class ReportingWrapper : public prefs::SetupController {
public:
    ReportingWrapper()
        : prefs::SetupController("ReportingWrapper")
    {
    }

    void navigationBarButtonClicked(int button) override
    {
        pressed.push_back(button);
        prefs::SetupController::navigationBarButtonClicked(1);
    }

    std::vector<int> pressed;
};

class SetupControllerTest : public PrefsTest {
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        auto& factory = prefs::ControllerFactory::current();
        factory.registerClass("PSSetupWrapper", "PSSetupController",
            [] { return std::make_shared<prefs::SetupController>("PSSetupWrapper"); });
        factory.registerClass("ReportingWrapper", "PSSetupController",
            [] { return std::make_shared<ReportingWrapper>(); });
        writeList("Start",
            { item({ { "cell", "PSLinkCell" }, { "id", "Plain" }, { "detail", "PSSetupWrapper" },
                  { "pane", TestPage::className } }),
                item({ { "cell", "PSLinkCell" }, { "id", "Reporting" },
                    { "detail", "ReportingWrapper" }, { "pane", TestPage::className } }),
                item({ { "cell", "PSLinkCell" }, { "id", "NoPane" },
                    { "detail", "PSSetupWrapper" } }) });
        page = pageWithList("Start");
        show(page);
    }

    // Opens the wrapper from the row and gives its page "Cancel" and "Save".
    std::shared_ptr<prefs::SetupController> open(const std::string& row)
    {
        EXPECT_TRUE(lists().tapSpecifier(row));
        auto wrapper = std::dynamic_pointer_cast<prefs::SetupController>(
            navigation->presentedViewController());
        if (!wrapper)
            return nullptr;
        auto first = wrapper->topViewController();
        first->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::create(
            "Cancel", ui::BarButtonItemStyle::Bordered, [this] { actions.push_back("Cancel"); }));
        first->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::create(
            "Save", ui::BarButtonItemStyle::Done, [this] { actions.push_back("Save"); }));
        return wrapper;
    }

    std::shared_ptr<TestPage> page;
    std::vector<std::string> actions;
};

TEST_F(SetupControllerTest, ALinkPresentsTheWrapperWithItsFirstPage)
{
    auto wrapper = open("Plain");
    ASSERT_TRUE(wrapper);
    EXPECT_TRUE(wrapper->isKindOfClass("PSSetupController"));
    EXPECT_EQ(wrapper->presentingViewController(), navigation);
    EXPECT_EQ(wrapper->parentController(), page);
    auto first = std::dynamic_pointer_cast<TestPage>(wrapper->topViewController());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->initCount, 1);
    EXPECT_EQ(first->rootController(), wrapper);
    EXPECT_EQ(first->parentController(), wrapper);
    EXPECT_EQ(first->specifier(), page->specifierForID("Plain"));
    EXPECT_EQ(lists().frontListController(), first);
}

TEST_F(SetupControllerTest, TheBaseFinishesOnTheRightButtonOnly)
{
    auto wrapper = open("Plain");
    ASSERT_TRUE(wrapper);
    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_EQ(navigation->presentedViewController(), wrapper) << "left: only its own action";
    ASSERT_TRUE(driver().tapControl("Save"));
    EXPECT_EQ(actions, (std::vector<std::string> { "Cancel", "Save" }));
    EXPECT_FALSE(navigation->presentedViewController()) << "right: the action, then dismissed";
}

TEST_F(SetupControllerTest, AWrapperReportingButtonOneIsClosedOnlyByItsPages)
{
    auto wrapper = std::dynamic_pointer_cast<ReportingWrapper>(open("Reporting"));
    ASSERT_TRUE(wrapper);
    ASSERT_TRUE(driver().tapControl("Save"));
    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_EQ(actions, (std::vector<std::string> { "Save", "Cancel" }));
    EXPECT_EQ(wrapper->pressed, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(navigation->presentedViewController(), wrapper);

    wrapper->topViewController()->dismissViewControllerAnimated(true);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(SetupControllerTest, AWrapperWithoutAFirstPageIsNotShown)
{
    EXPECT_TRUE(lists().tapSpecifier("NoPane"));
    EXPECT_FALSE(navigation->presentedViewController());
}

} // namespace
