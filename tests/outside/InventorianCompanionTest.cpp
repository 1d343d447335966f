/*
 * Posts Darwin notices at a simulated home screen, moves the device clock forward, and compares
 * the recorded posts and the files left behind. The first fixture watches the application list
 * being rebuilt into a file of its own. The second sets an earlier system version, where records
 * and locks live in a plain property list and the notices have other names. Recorded posts pile
 * up, so tests that compare them clear them after the home screen has started and before the
 * request.
 */
#include "StandInFixture.h"
#include "foundation/PropertyList.h"
#include "outside/InventorianBehaviour.h"

namespace {

using foundation::Value;
using outside::InventorianBehaviour;
using testsupport::StandInTest;
namespace paths = kestrum::paths;

class InventorianCompanionTest : public StandInTest {
protected:
    // What the home screen posted.
    std::vector<std::string> postNames()
    {
        std::vector<std::string> names;
        // The centre records posts from every process. Filtering by sender leaves out the request
        // that the test itself posts, so expectations hold only the home screen's replies.
        for (const auto& post : device().darwinCenter().posts()) {
            if (post.process == springboard)
                names.push_back(post.name);
        }
        return names;
    }

    // Builds an expected sequence: steps(6, step, loaded) gives seven names, while steps(3, step)
    // gives three and stands for a run that never announces completion.
    static std::vector<std::string> steps(
        int count, const char* step, const char* completion = nullptr)
    {
        std::vector<std::string> names(static_cast<std::size_t>(count), step);
        if (completion != nullptr)
            names.push_back(completion);
        return names;
    }

    // The records' identifiers in file order.
    std::vector<std::string> listed(const Value& list)
    {
        std::vector<std::string> identifiers;
        Value records = list.get("ApplicationData");
        for (std::size_t index = 0; index < records.size(); ++index)
            identifiers.push_back(records.at(index)->get("BundleID").description());
        return identifiers;
    }

    // A missing file and one that does not read as a dictionary both give a null Value.
    Value listFile()
    {
        auto bytes = fs().readFile(paths::applicationListFile);
        if (!bytes.ok())
            return Value();
        auto list = foundation::readPropertyList(bytes.bytes, Value::Type::Dictionary);
        return list ? *list : Value();
    }

    const char* step = "tovu.inventorian.check.on.apps";
    const char* loaded = "tovu.inventorian.apps.loaded";
};

TEST_F(InventorianCompanionTest, ARequestIsAnsweredWithSixStepsThenTheCompleteList)
{
    homeScreen();
    device().darwinCenter().clearPosts();
    post("tovu.invt.reloadinfo");

    // Steps come 0.1 seconds apart, so the sixth falls at 0.6 and the completion at 0.7. Stopping
    // at 0.65 lands between them, and the next 0.1 passes the completion.
    device().advance(0.65);
    EXPECT_EQ(postNames(), steps(6, step));
    EXPECT_FALSE(fs().exists(paths::applicationListFile)) << "complete only when announced";

    device().advance(0.1);
    EXPECT_EQ(postNames(), steps(6, step, loaded));
    EXPECT_EQ(listed(listFile()),
        (std::vector<std::string> { "com.apple.camera", "com.apple.mobilemail",
            "com.apple.mobilenotes", "Utilities", "com.apple.calculator", "Newsstand",
            "com.example.daily", "com.example.rock" }));
}

TEST_F(InventorianCompanionTest, PaceStallAndSilenceAreKeptOnTheDevice)
{
    struct Case {
        InventorianBehaviour::Answer answer;
        int stallSteps;
        double pace;
        double wait;
        std::vector<std::string> posts;
        bool writesList;
    };
    // At a pace of 1.0 the sixth step falls at 6 and the completion at 7, so waits of 6.5 and 7.0
    // sit on either side of the list being written. The long waits show that a stalled or silent
    // run does not finish late.
    const Case cases[] = {
        { InventorianBehaviour::Answer::Normal, 0, 1.0, 6.5, steps(6, step), false },
        { InventorianBehaviour::Answer::Normal, 0, 1.0, 7.0, steps(6, step, loaded), true },
        { InventorianBehaviour::Answer::Stall, 3, 0.1, 60, steps(3, step), false },
        { InventorianBehaviour::Answer::Silent, 0, 0.1, 60, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posts.size());
        // The second row leaves a list behind; without this removal the later rows would find it
        // and fail.
        fs().removeTree(paths::companionDataFolder);
        InventorianBehaviour behaviour;
        behaviour.answer = c.answer;
        behaviour.stallSteps = c.stallSteps;
        behaviour.pace = c.pace;
        ASSERT_TRUE(behaviour.write(fs()).ok());
        // The first row ends at 6.5 with its completion still due at 7.0, so every row gets a home
        // screen started afresh, and its start-up posts are cleared too.
        apps::HomeScreenApp::restart(device());
        device().runUntilIdle();
        device().darwinCenter().clearPosts();

        post("tovu.invt.reloadinfo");
        device().advance(c.wait);
        EXPECT_EQ(postNames(), c.posts);
        EXPECT_EQ(fs().exists(paths::applicationListFile), c.writesList);
    }
}

TEST_F(InventorianCompanionTest, TheResetDeletesItsFolderAndTheNextRebuildMakesItAgain)
{
    homeScreen();
    post("tovu.invt.reloadinfo");
    device().advance(1);
    ASSERT_TRUE(fs().exists(paths::applicationListFile));

    // The reset: the folder goes, the home screen restarts.
    ASSERT_TRUE(fs().removeTree(paths::companionDataFolder));
    apps::HomeScreenApp::restart(device());
    device().runUntilIdle();

    post("tovu.invt.reloadinfo");
    device().advance(1);
    EXPECT_EQ(listed(listFile()).size(), 8u);
}

TEST_F(InventorianCompanionTest, WithoutItsLibraryFileNothingAnswers)
{
    // The library goes before the home screen first starts, so that start already finds it gone.
    ASSERT_TRUE(kestrum::OutsideComponents::uninstall(
        fs(), kestrum::OutsideComponents::Component::Companion));
    homeScreen();
    device().darwinCenter().clearPosts();
    post("tovu.invt.reloadinfo");
    device().advance(2);
    EXPECT_TRUE(postNames().empty());
}

class EarlierEditionLockerTest : public StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        // Set before a test starts the home screen, so it runs as the earlier system from its
        // first turn.
        device().config().systemVersion = "5.1.1";
    }

    kestrum::SettingsFile plainFile()
    {
        return settingsFile(kestrum::SettingsFormat::PlainPropertyList);
    }
};

TEST_F(EarlierEditionLockerTest, GrabAppsMergesTheRecordsIntoThePlainFileAtTheCompanionsPace)
{
    // A key unrelated to the records, put there first so that its survival proves the merge.
    ASSERT_EQ(plainFile().merge({ { "FirstOpened", "Found" } }), kestrum::SettingsWrite::Written);
    homeScreen();
    device().darwinCenter().clearPosts();
    post("tovu.kestrumpro.grabapps");
    device().advance(1);

    // Posts are taken from all senders here, so the request comes first: one request, six steps
    // and one completion make eight names.
    std::vector<std::string> names;
    for (const auto& posted : device().darwinCenter().posts())
        names.push_back(posted.name);
    std::vector<std::string> expected(6, "tovu.kestrumpro.check.on.apps");
    expected.insert(expected.begin(), "tovu.kestrumpro.grabapps");
    expected.push_back("tovu.kestrumpro.apps.loaded");
    EXPECT_EQ(names, expected);

    auto contents = plainFile().read();
    ASSERT_TRUE(contents.present());
    EXPECT_EQ(contents.record.at("FirstOpened"), Value("Found")) << "merged, not replaced";
    EXPECT_EQ(contents.record.at("ApplicationData").size(), 8u);
}

TEST_F(EarlierEditionLockerTest, LocksComeFromThePlainFileAndItsOwnNotices)
{
    homeScreen();
    ASSERT_EQ(
        plainFile().merge({ { "Identifiers", Value::array({ lock("com.apple.camera", "42") }) } }),
        kestrum::SettingsWrite::Written);
    post("tovu.kestrumpro.update.all.settings"); // not the earlier editions' notice
    open("com.apple.camera");
    EXPECT_FALSE(question());

    // The camera opened without a question and is now in front, so the home screen must come back
    // before the next try.
    device().bringToFront(springboard);
    post("tovu.kestrumpro.reload.locked.icons");
    open("com.apple.camera");
    EXPECT_TRUE(question());
    answer("42");
    EXPECT_EQ(front(), "com.apple.camera");

    device().bringToFront(springboard);
    ASSERT_EQ(
        plainFile().merge({ { "Identifiers", Value::array({ lock("com.apple.camera", "43") }) } }),
        kestrum::SettingsWrite::Written);
    post("tovu.kestrumpro.reload.passwords");
    open("com.apple.camera");
    // The password is now 43 and its notice has been delivered, so the old 42 must leave the
    // question standing.
    answer("42");
    EXPECT_TRUE(question());
}

} // namespace
