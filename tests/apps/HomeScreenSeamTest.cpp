// The home screen as libraries loaded into it meet it: its icon model lists every application
// and folder, isIconVisible: decides what a layout shows, and every start from the home screen
// goes through activateApplication:.

#include "apps/HomeScreenApp.h"
#include "apps/HomeScreenLayout.h"
#include "apps/InstalledApplications.h"
#include "apps/SBIconController.h"
#include "apps/SBIconModel.h"
#include "apps/SBUIController.h"
#include "apps/SpringBoardClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"

#include <gtest/gtest.h>

namespace {

// Writes a small phone by hand, so that the tests know each icon: Alpha on the page beside the
// folder Tools, Beta and Gamma inside Tools, Delta in the dock. The applications and the layout
// are written to the file system before the home screen is installed, and nothing runs until a
// test calls homeScreen().
class HomeScreenSeamTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
        apps::InstalledApplications installed;
        installed.add({ "com.example.a", "Alpha", "/Applications/Alpha.app", {} });
        installed.add({ "com.example.b", "Beta", "/Applications/Beta.app", {} });
        installed.add({ "com.example.c", "Gamma", "/Applications/Gamma.app", {} });
        installed.add({ "com.example.d", "Delta", "/Applications/Delta.app", {} });
        ASSERT_TRUE(installed.write(fs()));
        apps::HomeScreenLayout layout;
        layout.pages = { { std::string("com.example.a"),
            apps::HomeScreenLayout::Folder { "Tools", { "com.example.b", "com.example.c" } } } };
        layout.dock = { "com.example.d" };
        ASSERT_TRUE(layout.write(fs()));
        apps::HomeScreenApp::install(device());
    }

    device::Process& homeScreen() { return device().launch(apps::HomeScreenApp::bundleIdentifier); }
};

TEST_F(HomeScreenSeamTest, ModelListsApplicationsAndFoldersInHomeScreenOrder)
{
    device::Process& springboard = homeScreen();
    // Keeps the home screen as the process in scope until the test ends, so that shared() below is
    // its icon model.
    device::Process::Scope scope(springboard);
    std::vector<std::string> order;
    for (const auto& item : apps::SBIconModel::shared().items())
        order.push_back(item.identifier + (item.folder.empty() ? "" : " in " + item.folder));
    // A folder comes just before its own members, and the dock follows the pages. Items outside a
    // folder carry no suffix.
    EXPECT_EQ(order,
        (std::vector<std::string> { "com.example.a", "Tools", "com.example.b in Tools",
            "com.example.c in Tools", "com.example.d" }));
    auto folder = apps::SBIconModel::shared().item("Tools");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isFolder());
    EXPECT_EQ(folder->members, (std::vector<std::string> { "com.example.b", "com.example.c" }));
    EXPECT_EQ(apps::SBIconModel::shared().item("com.example.a")->iconPath,
        "/Applications/Alpha.app/Icon.png");
}

TEST_F(HomeScreenSeamTest, ReplacedVisibilityHidesIconsAtTheNextRelayout)
{
    device::Process& springboard = homeScreen();
    device::Process::Scope scope(springboard);
    // The replacement answers for every icon by itself and never asks the earlier method, so no
    // place to keep that one is given. It hides one folder member and the only dock icon, which
    // covers both places.
    runtime::hookMessage<bool(const std::string&)>(
        apps::springBoardClass("SBIconModel"), "isIconVisible:",
        [](runtime::Object&, const std::string& identifier) {
            return identifier != "com.example.b" && identifier != "com.example.d";
        },
        nullptr);
    auto& controller = apps::SBIconController::shared();
    // Replacing the method does not touch what is already laid out, so Delta is still in the dock
    // here.
    ASSERT_EQ(controller.shownIcons().dock.size(), 1u) << "shown until the next layout";
    controller.relayout();
    EXPECT_TRUE(controller.shownIcons().dock.empty());
    // Tools had two members and loses Beta. The size is asserted first because the next line reads
    // element 0.
    ASSERT_EQ(controller.shownIcons().folderMembers.at("Tools").size(), 1u);
    EXPECT_EQ(controller.shownIcons().folderMembers.at("Tools")[0].identifier, "com.example.c");
}

TEST_F(HomeScreenSeamTest, ActivationGoesThroughTheReplaceableMethod)
{
    device::Process& springboard = homeScreen();
    EXPECT_EQ(device().frontApplication(), apps::HomeScreenApp::bundleIdentifier);
    // Declared outside the run, so that the calls recorded inside the home screen can be checked
    // afterwards.
    std::vector<std::string> asked;
    springboard.run([&] {
        runtime::Implementation<void(const std::string&)> previous;
        runtime::hookMessage<void(const std::string&)>(
            apps::springBoardClass("SBUIController"), "activateApplication:",
            [&asked, &previous](runtime::Object& self, const std::string& identifier) {
                asked.push_back(identifier);
                // Passing the call on is what starts the application; a replacement that only
                // recorded it would leave the home screen in front.
                previous(self, identifier);
            },
            &previous);
        apps::SBUIController::shared().activateApplication("com.example.a");
    });
    EXPECT_EQ(asked, std::vector<std::string> { "com.example.a" });
    EXPECT_EQ(device().frontApplication(), "com.example.a");
    // Makes sure there is a process to end, so that the return to the home screen below is caused
    // by its end.
    ASSERT_NE(device().process("com.example.a"), nullptr);
    device().terminate("com.example.a");
    EXPECT_EQ(device().frontApplication(), apps::HomeScreenApp::bundleIdentifier)
        << "the home screen comes forward when the front application ends";
}

} // namespace
