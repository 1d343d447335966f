// The table steps on a plain page of passwords: a fixed "Add" row, then one section per
// password. Rows move only into another password's section, deletions are confirmed with
// "Unlock", and the last section runs past the first screen.

#include "RunnerTest.h"
#include "device/Device.h"
#include "device/Process.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using simtest::Outcome;

// The page is the table's data source and its delegate, so every callback works on the same
// m_sections. The table holds no rows of its own: it asks for counts, titles and cells, and a step
// that deletes or moves a row ends in a callback that changes the vectors. Section 0 is the fixed
// row, kept out of both editing and moving by its index alone, so it must stay first.
class PasswordTable : public ui::ViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate {
public:
    static constexpr const char* identifier = "com.example.tables";

    static void registerOn(device::Device& device)
    {
        // The window is stored in the process's Shown object, which keeps it alive after this
        // launch callback has returned.
        device.registerApplication(
            identifier, [](device::Process& process) { process.local<Shown>().show(); });
    }

    int numberOfSectionsInTableView(ui::TableView&) override
    {
        return static_cast<int>(m_sections.size());
    }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override
    {
        return static_cast<int>(rows(section).size());
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
        ui::TableView& table, ui::IndexPath path) override
    {
        // A reused cell still carries the text of the row it showed before, so the label is set
        // for new and reused cells alike.
        auto cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Row");
        cell->textLabel()->setText(rows(path.section)[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(
        ui::TableView&, int section) override
    {
        // Section 0 answers no title at all, not the empty string in m_headers. The scripts read
        // such a missing title as "".
        return section == 0 ? std::optional<std::string>()
                            : m_headers[static_cast<std::size_t>(section)];
    }
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath path) override
    {
        return path.section != 0;
    }
    bool tableViewCanMoveRowAtIndexPath(ui::TableView&, ui::IndexPath path) override
    {
        return path.section != 0;
    }
    // The row leaves m_sections before the table is told, so the counts it can ask for afterwards
    // already match the deletion. The editing style is ignored: any commit deletes.
    void tableViewCommitEditingStyle(
        ui::TableView& table, ui::TableViewCellEditingStyle, ui::IndexPath path) override
    {
        auto& list = rows(path.section);
        list.erase(list.begin() + path.row);
        table.deleteRowsAtIndexPaths({ path }, ui::TableViewRowAnimation::Right);
    }
    // The text is copied out first because the erase destroys it. A target row equal to the
    // section's size is valid and appends: moving Weather to section 1, row 2 when that section
    // holds Notes and Mail puts it last.
    void tableViewMoveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) override
    {
        auto& source = rows(from.section);
        std::string moved = source[static_cast<std::size_t>(from.row)];
        source.erase(source.begin() + from.row);
        auto& target = rows(to.section);
        target.insert(target.begin() + to.row, moved);
    }
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView&, ui::IndexPath) override
    {
        return "Unlock";
    }
    // Answering the starting path leaves the row where it was. That happens for a target in
    // section 0 and for one in the row's own section, so Mail in section 1 stays put when asked to
    // go to 1 0 or to 0 0.
    ui::IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(
        ui::TableView&, ui::IndexPath from, ui::IndexPath proposed) override
    {
        return proposed.section == 0 || proposed.section == from.section ? from : proposed;
    }

protected:
    void loadView() override
    {
        auto table = ui::TableView::create({ 0, 0, 320, 416 });
        // shared_from_this needs a page already owned by a shared_ptr, which is why show() creates
        // it with make_shared.
        auto self = std::static_pointer_cast<PasswordTable>(shared_from_this());
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        // Editing is on from the start, so the scripts can delete and move rows without a step
        // that switches it on first.
        table->setEditing(true);
        setView(table);
    }

private:
    struct Shown {
        std::shared_ptr<ui::Window> window;
        void show()
        {
            auto page = std::make_shared<PasswordTable>();
            auto navigation = ui::NavigationController::create(page);
            window = ui::Window::create();
            window->setRootViewController(navigation);
            window->makeKeyAndVisible();
        }
    };

    // The index is not range-checked: callers must pass a section from 0 to 2. The reference is to
    // the live rows, so changes through it are what the table reads next.
    std::vector<std::string>& rows(int section)
    {
        return m_sections[static_cast<std::size_t>(section)];
    }

    // Indexed by section like m_sections, so the two lists must keep the same length and order.
    std::vector<std::string> m_headers { "", "1234", "2468" };
    // "Notes" appears twice in section 1 on purpose for the tests: a label alone does not name one
    // row there, and the steps need an occurrence number to reach the second.
    std::vector<std::vector<std::string>> m_sections {
        { "Add New Password" },
        { "Camera", "Notes", "Mail", "Notes" },
        { "Maps", "Music", "News", "Phone", "Photos", "Podcasts", "Reminders", "Safari", "Stocks",
            "Videos", "Voice Memos", "Wallet", "Weather" },
    };
};

class TableStepsTest : public simtest::RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        PasswordTable::registerOn(device());
    }
};

// All thirteen rows of section 2 must be reported, including those below the visible part of the
// table.
TEST_F(TableStepsTest, SectionsAndRowsReadTheWholeTable)
{
    EXPECT_EQ(play(R"(launch com.example.tables
expect sections "" 1234 2468
expect rows 0 "Add New Password"
expect rows 1 Camera Notes Mail Notes
expect rows 2 Maps Music News Phone Photos Podcasts Reminders Safari Stocks Videos "Voice Memos" Wallet Weather
)"),
        Outcome::Passed)
        << err();
}

// "Notes 2" means the second row with that label, at index 3, so the first Notes stays. Weather is
// the last row of the long section, so it has to be reached beyond the first screen. Camera is
// asked for twice without a tap on Unlock and must survive both.
TEST_F(TableStepsTest, DeletionIsConfirmedWithTheButtonsTitle)
{
    EXPECT_EQ(play(R"(launch com.example.tables
delete-row Notes 2
tap Unlock
expect rows 1 Camera Notes Mail
delete-row Weather
tap Unlock
expect rows 2 Maps Music News Phone Photos Podcasts Reminders Safari Stocks Videos "Voice Memos" Wallet
delete-row Camera
delete-row Camera
expect rows 1 Camera Notes Mail
)"),
        Outcome::Passed)
        << err();
}

// Two numbers after the label are section and row; with three, the first picks the occurrence.
// "Notes 2 2 1" therefore takes the second Notes to section 2, row 1, just after Camera. A move
// the delegate turns back still passes as a step, and only the rows show that nothing moved.
TEST_F(TableStepsTest, MovesLandWhereTheDelegateSays)
{
    EXPECT_EQ(play(R"(launch com.example.tables
move-row Camera 2 0
expect rows 1 Notes Mail Notes
expect rows 2 Camera Maps Music News Phone Photos Podcasts Reminders Safari Stocks Videos "Voice Memos" Wallet Weather
move-row Notes 2 2 1
expect rows 1 Notes Mail
expect rows 2 Camera Notes Maps Music News Phone Photos Podcasts Reminders Safari Stocks Videos "Voice Memos" Wallet Weather
move-row Mail 1 0
move-row Mail 0 0
expect rows 1 Notes Mail
move-row Weather 1 2
expect rows 1 Notes Mail Weather
)"),
        Outcome::Passed)
        << err();
}

TEST_F(TableStepsTest, FailuresShowTheTable)
{
    // Failed is for a step that was understood but did not hold on this table, ScriptError for
    // arguments that cannot be used. Each string in output must appear somewhere in the error
    // text.
    struct Case {
        std::string step;
        Outcome outcome;
        std::vector<std::string> output;
    };
    // The numbers sit just past the limits: section 3 when the last index is 2, a third Notes when
    // there are two, and occurrence 0 when counting starts at 1.
    for (const Case& c : {
             Case { "expect sections 1234 2468", Outcome::Failed,
                 { "expected: \"1234\" \"2468\"", "found:    \"\" \"1234\" \"2468\"",
                     "| section 0 \"\": \"Add New Password\"" } },
             Case { "expect rows 1 Camera", Outcome::Failed,
                 { "found:    \"Camera\" \"Notes\" \"Mail\" \"Notes\"" } },
             Case { "expect rows 3", Outcome::Failed, { "the table has 3 sections" } },
             Case {
                 "delete-row \"Add New Password\"", Outcome::Failed, { "shows no edit control" } },
             Case { "delete-row Notes 3", Outcome::Failed, { "no row \"Notes\" #3" } },
             Case { "move-row Camera 3 0", Outcome::Failed, { "outside the table" } },
             Case { "move-row Camera 1", Outcome::ScriptError, { "LABEL [N] SECTION ROW" } },
             Case { "move-row Camera 0 1 0", Outcome::ScriptError, { "N must be" } },
             Case { "move-row Camera -1 0", Outcome::ScriptError, { "SECTION and ROW" } },
             Case { "delete-row Camera x", Outcome::ScriptError, { "N must be" } },
             Case { "expect rows -1", Outcome::ScriptError, { "SECTION must be" } },
         }) {
        SCOPED_TRACE(c.step);
        // Each case starts afresh, so its messages and table state cannot come from the case
        // before.
        restart();
        EXPECT_EQ(play("launch com.example.tables\n" + c.step + "\n"), c.outcome);
        for (const std::string& part : c.output)
            expectInErr(part);
    }
}

} // namespace
} // namespace sim
