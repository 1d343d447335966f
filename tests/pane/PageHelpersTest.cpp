#include "PaneTest.h"
#include "pane/model/PaneNotifications.h"
#include "pane/widgets/ProgressPanel.h"
#include "pane/widgets/PromptSlots.h"
#include "prompt/CustomPassAlertViewSettings.h"
#include "ui/AlertViewDelegate.h"
#include "ui/ProgressHUD.h"

namespace panetest {
namespace {

using kestrum::CustomPassAlertViewSettings;

// A page with two prompt slots that counts its answers.
struct SlotPage : ui::AlertViewDelegate {
    enum Slot : std::size_t { firstSlot, secondSlot, slotCount };
    kestrum::PromptSlots prompts { slotCount };
    int answers = 0;
    int kills = 0;

    void alertViewClickedButtonAtIndex(ui::AlertView&, int) override { ++answers; }
    void killAlerts()
    {
        ++kills;
        prompts.dismissAll();
    }
};

using PageHelpersTest = PaneTest;

// A slot holds the prompt of its kind last shown; "KestrumKillAlerts" closes every prompt held
// without an answer, and only while the page lives.
TEST_F(PageHelpersTest, PromptSlotsCloseTheirPromptsOnKillAlertsWithoutAnAnswer)
{
    openHomeList();
    auto page = std::make_shared<SlotPage>();
    page->prompts.observeKillAlerts(std::weak_ptr<SlotPage>(page));
    auto make = [&] { return CustomPassAlertViewSettings::create("t", "m", page, { "Enter" }); };

    auto replaced = make();
    page->prompts.hold(SlotPage::firstSlot, replaced)->show();
    page->prompts.hold(SlotPage::firstSlot, make())->show();
    page->prompts.hold(SlotPage::secondSlot, make())->show();
    EXPECT_NE(page->prompts[SlotPage::firstSlot], replaced);
    ASSERT_EQ(application().panels().size(), 3U);

    auto& centre = device::Process::current().notificationCenter();
    centre.post(kestrum::notifications::killAlerts);
    EXPECT_EQ(page->kills, 1);
    EXPECT_EQ(application().panels().size(), 1U) << "the released prompt is not the page's";
    EXPECT_EQ(page->answers, 0);

    page.reset();
    centre.post(kestrum::notifications::killAlerts); // no page, no call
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
    kestrum::ProgressPanel::runAfterDrawn([&] { ++runs; });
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
