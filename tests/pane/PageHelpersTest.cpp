#include "PaneTest.h"
#include "pane/model/PaneNotifications.h"
#include "pane/widgets/ProgressPanel.h"
#include "pane/widgets/PromptSlots.h"
#include "prompt/CustomPassAlertViewSettings.h"
#include "ui/ActionSheet.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/ProgressHUD.h"

namespace panetest {
namespace {

using kestrum::CustomPassAlertViewSettings;

// A page with two prompt slots that counts its answers.
struct SlotPage : ui::AlertViewDelegate, ui::ActionSheetDelegate {
    enum Slot : std::size_t { firstSlot, secondSlot, slotCount };
    kestrum::PromptSlots prompts { slotCount };
    int answers = 0;
    int kills = 0;
    int calls = 0;

    void alertViewClickedButtonAtIndex(ui::AlertView&, int) override { ++answers; }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int) override { ++answers; }
    void killAlerts() { ++kills; }
    void delayedCall() { ++calls; }
};

using PageHelpersTest = PaneTest;

// Everything the page opened closes on "KestrumKillAlerts", unanswered: the prompts its slots
// hold, the one a slot released, one held by no slot and a sheet. Delayed calls are cancelled.
TEST_F(PageHelpersTest, PromptSlotsCloseEverythingThePageOpenedOnKillAlerts)
{
    openHomeList();
    auto page = std::make_shared<SlotPage>();
    page->prompts.observeKillAlerts(std::weak_ptr<SlotPage>(page));
    auto make = [&] { return CustomPassAlertViewSettings::create("t", "m", page, { "Enter" }); };

    auto released = make();
    page->prompts.show(SlotPage::firstSlot, released);
    page->prompts.show(SlotPage::firstSlot, make());
    page->prompts.show(SlotPage::secondSlot, make());
    page->prompts.show(make());
    auto sheet = ui::ActionSheet::create("q", page, std::nullopt, std::nullopt, { "Yes", "No" });
    page->prompts.show(sheet, *rootPage()->view());
    page->prompts.later(0.1, std::weak_ptr<SlotPage>(page), &SlotPage::delayedCall);
    EXPECT_NE(page->prompts[SlotPage::firstSlot], released);
    ASSERT_EQ(application().panels().size(), 5U);
    for (const auto& panel : application().panels())
        EXPECT_TRUE(kestrum::PromptSlots::isPagePrompt(*panel));

    device::Process::current().notificationCenter().post(kestrum::notifications::killAlerts);
    EXPECT_EQ(page->kills, 1);
    EXPECT_TRUE(application().panels().empty());
    EXPECT_EQ(page->answers, 0);
    advance(0.2);
    EXPECT_EQ(page->calls, 0) << "the delayed call is cancelled";

    page->prompts.later(0.1, std::weak_ptr<SlotPage>(page), &SlotPage::delayedCall);
    advance(0.1);
    EXPECT_EQ(page->calls, 1) << "a call scheduled after the close runs";
}

// Freeing the page closes what it left open and cancels its calls; a call never keeps the
// page alive, and an answer to a prompt of a freed page reaches nobody.
TEST_F(PageHelpersTest, PromptSlotsEndWithThePage)
{
    openHomeList();
    int calls = 0;
    auto page = std::make_shared<SlotPage>();
    std::weak_ptr<SlotPage> weakPage = page;
    page->prompts.show(CustomPassAlertViewSettings::create("t", "m", page, { "Enter" }));
    page->prompts.later(0.1, [&calls] { ++calls; });
    page->prompts.later(0.1, weakPage, &SlotPage::delayedCall);
    auto prompt = application().topPanel();
    ASSERT_TRUE(prompt);

    page.reset();
    EXPECT_TRUE(weakPage.expired());
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_TRUE(application().panels().empty());
    advance(0.2);
    EXPECT_EQ(calls, 0);

    // A prompt the page did not open through its slots is not the page's.
    auto stray = CustomPassAlertViewSettings::create("t", "m", {}, { "Dismiss" });
    stray->show();
    EXPECT_FALSE(kestrum::PromptSlots::isPagePrompt(*stray));
}

// The panel is put up once however often it is asked for, the work runs 0.1 s later, and the
// panel goes when removed, with the check mark when asked.
TEST_F(PageHelpersTest, TheProgressPanelIsUpOnceAndTheWorkRunsAfterIt)
{
    openHomeList();
    auto view = rootPage()->view();
    kestrum::ProgressPanel panel;
    panel.show(*view, "Saving Information...");
    auto first = panel.hud();
    panel.show(*view, "Saving Information...");
    EXPECT_EQ(panel.hud(), first);
    EXPECT_EQ(first->text(), "Saving Information...");
    EXPECT_EQ(first->frame(), kestrum::ProgressPanel::savingFrame);
    EXPECT_TRUE(first->isShown());

    int runs = 0;
    kestrum::PromptSlots calls;
    kestrum::ProgressPanel::runAfterDrawn(calls, [&] { ++runs; });
    advance(0.05);
    EXPECT_EQ(runs, 0);
    advance(0.05);
    EXPECT_EQ(runs, 1);

    panel.remove(true);
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(first->isShown());
    EXPECT_FALSE(first->superview());
    EXPECT_FALSE(panel.hud());
    panel.remove(); // none up: nothing
}

} // namespace
} // namespace panetest
