/*
 * Checks how AppListBuilders turns the companion's list file and the stored records into lists
 * sorted by name, and how ApplicationListFile reads that file. Helpers build records, folders,
 * lock entries and list files in memory; the table tests run one builder per case and compare the
 * names it leaves, in order. The lock and hide lists are changed in place, so their cases start
 * from a list holding "Old", while the launch-hidden and locked lists are returned. The last test
 * writes real property lists to the test device and reads them back.
 */
#include "pane/model/AppListBuilders.h"

#include "PaneTest.h"
#include "foundation/PropertyList.h"
#include "pane/model/ApplicationListFile.h"

namespace panetest {
namespace {

using foundation::Array;
using kestrum::ApplicationListFile;
using kestrum::AppListBuilders;

// Without an identifier the record gets "com.example." plus its name. Cases pass one where two
// records must share it or where it must be the text of a number.
Value app(const std::string& name, const std::string& bundleID = {})
{
    return Value::dict(
        { { "AppName", name }, { "BundleID", bundleID.empty() ? "com.example." + name : bundleID },
            { "IsFolder", false }, { "IconPath", "/icons/" + name + ".png" } });
}

// A folder carries its own name as BundleID, which is why entryOf("Games") finds folder("Games").
// Different members make two folders of one name unequal records.
Value folder(const std::string& name, Array members = {})
{
    return Value::dict({ { "AppName", name }, { "BundleID", name }, { "IsFolder", true },
        { "BundleIDs", Value::array(std::move(members)) } });
}

// The identifier is a Value rather than a string so that a case can store the number 42 and meet a
// record holding the text "42".
Value entryOf(const Value& bundleID, const std::string& password = "1234")
{
    return Value::dict(
        { { "BundleID", bundleID }, { "Password", password }, { "IsFolder", false } });
}

// An empty array still gives a file that has the ApplicationData key, unlike withContents({}); the
// lock list treats the two differently.
ApplicationListFile listFile(Array records)
{
    return ApplicationListFile::withContents(
        Value::dict({ { "ApplicationData", Value::array(std::move(records)) } }));
}

// Comparing the names in list order checks at once which records are present, how often and where.
// Two records of one name look alike here, so cases that must tell records apart give them
// different names.
std::vector<std::string> names(const Array& list)
{
    std::vector<std::string> result;
    for (const auto& record : list)
        result.push_back(AppListBuilders::textOf(record, "AppName"));
    return result;
}

using Names = std::vector<std::string>;

TEST(AppListBuildersTest, SortsByNameWithoutRegardToCaseKeepingEqualNamesInOrder)
{
    struct Case {
        const char* what;
        Array records;
        Names expected;
    };
    // The case passes these in as notes, Notes and expects that order back. Plain byte order would
    // put the capital N first, so the result shows both that case is ignored and that the sort is
    // stable.
    Value firstNotes = app("Notes", "first");
    Value secondNotes = app("notes", "second");
    // The accent case needs more than byte order: in UTF-8 É starts with a byte above the ASCII
    // letters, which would leave Éclair behind Zebra. In the last case the bracket of "(null)"
    // comes before the digit 4, and the digit before M.
    const Case cases[] = {
        { "case does not matter", { app("cherry"), app("Banana"), app("apple") },
            { "apple", "Banana", "cherry" } },
        { "accents follow their letter", { app("Zebra"), app("Éclair"), app("eagle"), app("Dune") },
            { "Dune", "eagle", "Éclair", "Zebra" } },
        { "names that differ only in case keep the file's order", { secondNotes, firstNotes },
            { "notes", "Notes" } },
        { "a number as name sorts by its digits; a missing name as \"(null)\"",
            { app("Maps"), Value::dict({ { "AppName", 42 } }), Value::dict({}) },
            { "(null)", "42", "Maps" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Array list = test.records;
        AppListBuilders::sortByName(list);
        EXPECT_EQ(names(list), test.expected);
    }
}

TEST(AppListBuildersTest, LockListReplacedOnlyWhenTheFileHoldsApplicationData)
{
    // One record to start with tells two outcomes apart: a list left alone still reads Old, a list
    // rebuilt from no records reads nothing.
    const Array before { app("Old") };
    struct Case {
        const char* what;
        ApplicationListFile file;
        Names expected;
    };
    // What decides is whether ApplicationData is present as an array. An empty array clears the
    // list; no file, no such key or a text in its place keeps Old. Inside the array, stray
    // elements are dropped one by one without spoiling the rest.
    const Case cases[] = {
        { "applications and folders alike, sorted",
            listFile({ app("cherry"), folder("Games"), app("Banana"), app("apple") }),
            { "apple", "Banana", "cherry", "Games" } },
        { "an empty ApplicationData empties the list", listFile({}), {} },
        { "no file leaves the list", ApplicationListFile::missing(), { "Old" } },
        { "a file without ApplicationData leaves the list",
            ApplicationListFile::withContents(Value::dict({ { "Other", 1 } })), { "Old" } },
        { "an unreadable file leaves the list", ApplicationListFile::withContents({}), { "Old" } },
        { "an ApplicationData that is no array leaves the list",
            ApplicationListFile::withContents(Value::dict({ { "ApplicationData", "apps" } })),
            { "Old" } },
        { "elements that are no records are left out",
            listFile({ Value("stray"), app("Mail"), Value(7) }), { "Mail" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Array list = before;
        AppListBuilders::buildLockList(test.file, list);
        EXPECT_EQ(names(list), test.expected);
    }
}

TEST(AppListBuildersTest, HideListDropsFoldersButNewsstandAndMergesStoredRecords)
{
    // These records share name and identifier and differ in IconPath alone. The merge compares
    // whole records, so the changed one counts as another record and Camera appears twice.
    Value camera = app("Camera");
    Value changedCamera = camera;
    changedCamera.set("IconPath", "/icons/Camera-new.png");
    Value gone = app("Gone");
    const Array before { app("Old") };
    struct Case {
        const char* what;
        ApplicationListFile file;
        Array hidden;
        Names expected;
    };
    // The folder filter covers the listed records but not the stored ones, so a stored Games
    // folder shows. A stored record is added unless an equal one is already there: Mail listed
    // with gone, gone and a text stored gives Gone and Mail.
    const Case cases[] = {
        { "folders other than Newsstand are dropped",
            listFile({ app("Mail"), folder("Games"), folder("Newsstand"), camera }), {},
            { "Camera", "Mail", "Newsstand" } },
        { "a record named Newsstand that is no folder stays, a folder stays out whatever its "
          "IsFolder text",
            listFile({ app("Newsstand"),
                Value::dict({ { "AppName", "Tools" }, { "IsFolder", "YES" } }) }),
            {}, { "Newsstand" } },
        { "a hidden application still listed unchanged is shown once", listFile({ camera }),
            { camera }, { "Camera" } },
        { "one whose record changed is shown twice", listFile({ camera }), { changedCamera },
            { "Camera", "Camera" } },
        { "stored applications the companion no longer lists come back, each once",
            listFile({ app("Mail") }), { gone, gone, Value("stray") }, { "Gone", "Mail" } },
        { "a stored folder is merged back too", listFile({}), { folder("Games") }, { "Games" } },
        { "only folders and nothing stored: an empty list",
            listFile({ folder("Games"), folder("Work") }), {}, {} },
        { "a file without records still shows the stored ones",
            ApplicationListFile::withContents({}), { gone }, { "Gone" } },
        { "no file leaves the list, stored records are not merged", ApplicationListFile::missing(),
            { gone }, { "Old" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Array list = before;
        // Unlike buildLockList, this call rebuilds the list even from a file without readable
        // records. Of these cases, the missing file alone keeps Old.
        AppListBuilders::buildHideList(test.file, test.hidden, list);
        EXPECT_EQ(names(list), test.expected);
    }
}

TEST(AppListBuildersTest, LaunchHiddenListLeavesOutTheNewsstandFolder)
{
    // Same name, different members. The builder removes the records equal to the first Newsstand
    // folder, so of newsstand, Mail, newsstand and changedNewsstand the two equal copies go and
    // Mail and the changed folder remain.
    Value newsstand = folder("Newsstand");
    Value changedNewsstand = newsstand;
    changedNewsstand.set("BundleIDs", Value::array({ "com.example.paper" }));
    struct Case {
        const char* what;
        std::optional<Value> stored;
        Names expected;
    };
    const Case cases[] = {
        { "nothing stored", std::nullopt, {} },
        { "not an array", Value("Camera"), {} },
        { "sorted copy", Value::array({ app("cherry"), app("apple"), app("Banana") }),
            { "apple", "Banana", "cherry" } },
        { "every copy of the first Newsstand folder goes, a different one stays",
            Value::array({ newsstand, app("Mail"), newsstand, changedNewsstand }),
            { "Mail", "Newsstand" } },
        { "an application named Newsstand is no folder and stays",
            Value::array({ app("Newsstand") }), { "Newsstand" } },
        { "elements that are no records are left out",
            Value::array({ Value(1), app("Mail"), Value("x") }), { "Mail" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(names(AppListBuilders::buildLaunchHiddenList(test.stored)), test.expected);
    }
}

TEST(AppListBuildersTest, LockedListHasTheFirstRecordOfEachEntryInEntryOrderSorted)
{
    // Two records with one identifier: an entry for it must yield Camera, which is earlier in the
    // file, and not Camera 2.
    Value firstCamera = app("Camera", "com.apple.camera");
    Value secondCamera = app("Camera 2", "com.apple.camera");
    Value numbered = app("Numbered", "42");
    ApplicationListFile file = listFile({ app("Mail", "com.apple.mail"), firstCamera, secondCamera,
        folder("Games"), numbered, Value("stray") });
    struct Case {
        const char* what;
        ApplicationListFile file;
        Array entries;
        Names expected;
    };
    // The entries drive the result, with at most one row for each. The same entry twice gives its
    // record twice, and an entry that matches nothing adds no row, so the result can be shorter
    // than the entries.
    const Case cases[] = {
        { "one row per entry, the first record of the identifier, sorted", file,
            { entryOf("com.apple.mail"), entryOf("com.apple.camera") }, { "Camera", "Mail" } },
        { "two equal entries give two equal rows", file,
            { entryOf("com.apple.camera"), entryOf("com.apple.camera") }, { "Camera", "Camera" } },
        { "a folder is found by its name", file, { entryOf("Games") }, { "Games" } },
        { "identifiers compare as text", file, { entryOf(42) }, { "Numbered" } },
        { "an entry without a record adds nothing; no record entries are skipped", file,
            { entryOf("com.example.gone"), Value("stray"), entryOf("com.apple.mail") },
            { "Mail" } },
        { "identifiers compare exactly", file, { entryOf("COM.APPLE.MAIL") }, {} },
        { "no file: nothing even with entries", ApplicationListFile::missing(),
            { entryOf("com.apple.mail") }, {} },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(names(AppListBuilders::buildLockedList(test.file, test.entries)), test.expected);
    }
}

// The list file as the device holds it: written by the companion as a property list.
class ApplicationListFileTest : public PaneTest {
protected:
    // Creates the folder first, because the test removes it with its contents. A failed ASSERT
    // returns from this helper alone; the calling test runs on.
    void writeListFile(const foundation::Data& bytes)
    {
        ASSERT_TRUE(fs().createDirectories(kestrum::paths::companionDataFolder));
        ASSERT_TRUE(fs().writeFileAtomically(kestrum::paths::applicationListFile, bytes));
    }
};

TEST_F(ApplicationListFileTest, ReadsTheCompanionsFileThroughTheDevice)
{
    launchSettings();
    fs().removeTree(kestrum::paths::companionDataFolder);
    auto missing = ApplicationListFile::read();
    EXPECT_FALSE(missing.exists());
    // Null rather than an empty array: the lock list is kept for the one and cleared for the
    // other.
    EXPECT_EQ(missing.applicationData(), nullptr);

    for (auto format : { foundation::Format::Xml, foundation::Format::Binary }) {
        auto bytes = foundation::writePropertyList(
            Value::dict({ { "ApplicationData", Value::array({ app("Mail") }) } }), format);
        ASSERT_TRUE(bytes);
        writeListFile(*bytes);
        auto file = ApplicationListFile::read();
        EXPECT_TRUE(file.exists());
        ASSERT_NE(file.applicationData(), nullptr);
        EXPECT_EQ(names(*file.applicationData()), Names { "Mail" });
    }

    // Not a property list, or one whose root is no dictionary: a file without records.
    for (const std::string& text :
        { std::string("not a list"), std::string("<plist><array/></plist>") }) {
        writeListFile(foundation::Data(text.begin(), text.end()));
        auto file = ApplicationListFile::read();
        // The file still counts as existing, and the hide list depends on that: it is then rebuilt
        // from the stored records instead of being left alone.
        EXPECT_TRUE(file.exists());
        EXPECT_EQ(file.applicationData(), nullptr);
    }
}

} // namespace
} // namespace panetest
