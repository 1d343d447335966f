/*
 * Hands lists of home screen items to the list writer on a simulated device, then reads back the
 * property list and the icon copies it made. The fixture creates source pictures whose bytes are
 * their own names, so a copy can be traced to its item. Further tests rebuild with fewer items,
 * block the list file's path, and arm disk faults to check that a failed rebuild leaves the
 * previous list in place. A last table checks how identifiers become icon file names.
 */
#include "outside/InventorianListWriter.h"

#include "contracts/Paths.h"
#include "foundation/Collation.h"
#include "foundation/PropertyList.h"
#include "support/DeviceFixture.h"
#include "support/WriteFaults.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using foundation::Value;
using outside::InventorianListWriter;
using outside::InventorianRecords;
namespace paths = kestrum::paths;

class InventorianListWriterTest : public testsupport::DeviceTest {
protected:
    // An icon picture of the home screen, with bytes that tell it apart.
    std::string icon(const std::string& name)
    {
        // For "com.apple.camera" this makes /Applications/com.apple.camera.app/Icon.png, holding
        // the text "com.apple.camera".
        std::string path = "/Applications/" + name + ".app/Icon.png";
        // Cutting at the last slash leaves the .app folder, which is made before the picture is
        // written into it.
        std::string folder = path.substr(0, path.rfind('/'));
        EXPECT_TRUE(fs().createDirectories(folder));
        EXPECT_TRUE(fs().writeFileAtomically(path, foundation::Data(name.begin(), name.end())));
        return path;
    }

    InventorianRecords::Item application(const char* name, const char* identifier)
    {
        // The values are, in order, the folder flag, the name, the identifier, the path of the
        // source picture and the members, which stay empty for an application.
        return { false, name, identifier, icon(identifier), {} };
    }

    InventorianRecords::Item folder(const char* name, std::vector<std::string> members)
    {
        // A folder has no identifier of its own, so its name fills both places. Members are
        // identifiers only; the applications they refer to must be passed to the writer as items
        // of their own.
        return { true, name, name, icon(std::string("folder-") + name), std::move(members) };
    }

    // A small home screen: Camera on a page, Calculator and Clock in Utilities, two magazines
    // in Newsstand, and the lower-case named "rock" to show the sort order.
    std::vector<InventorianRecords::Item> homeScreen()
    {
        return {
            application("Camera", "com.apple.camera"),
            folder("Utilities", { "com.apple.calculator", "com.apple.mobiletimer" }),
            application("Calculator", "com.apple.calculator"),
            application("Clock", "com.apple.mobiletimer"),
            folder("Newsstand", { "com.example.daily" }),
            application("Daily", "com.example.daily"),
            application("rock", "com.example.rock"),
        };
    }

    // Failed expectations here do not stop the test. If ApplicationData is absent or not an array,
    // the caller gets an empty array and its own size check fails.
    foundation::Array readList()
    {
        auto bytes = fs().readFile(paths::applicationListFile);
        EXPECT_TRUE(bytes.ok());
        auto list = foundation::readPropertyList(bytes.bytes, Value::Type::Dictionary);
        EXPECT_TRUE(list.ok());
        Value records = list ? list->get("ApplicationData") : Value();
        return records.isArray() ? *records.asArray() : foundation::Array {};
    }
};

// Gives the first match, or null. The pointer leads into the caller's array, so it is good only
// while that array lives unchanged.
const Value* recordFor(const foundation::Array& records, std::string_view identifier)
{
    auto found = std::find_if(records.begin(), records.end(),
        [&](const Value& record) { return record.get("BundleID").description() == identifier; });
    return found == records.end() ? nullptr : &*found;
}

TEST_F(InventorianListWriterTest, TheListReadsBackByThePagesLoadingRules)
{
    InventorianListWriter writer(fs());
    ASSERT_TRUE(writer.write(homeScreen()).ok());

    foundation::Array records = readList();
    // Five applications and two folders make seven.
    ASSERT_EQ(records.size(), 7u)
        << "one record per application, those in folders too, and per folder";

    // Every record has a name, an identifier and a folder flag; every icon is a copy inside the
    // companion's own folder with the picture's bytes.
    for (const Value& record : records) {
        EXPECT_TRUE(record.get("AppName").isString());
        EXPECT_TRUE(record.get("IsFolder").isBoolean());
        std::string iconPath = record.get("IconPath").description();
        // With a start position of 0, rfind can match only at the very beginning, so 0 means the
        // path starts with the folder. The added slash rules out a sibling folder whose name
        // merely begins the same way.
        EXPECT_EQ(iconPath.rfind(std::string(paths::companionDataFolder) + "/", 0), 0u) << iconPath;
        auto copy = fs().readFile(iconPath);
        ASSERT_TRUE(copy.ok()) << iconPath;
    }
    // The source picture held its identifier as bytes, so equal text shows that the record points
    // to its own picture and not to another item's.
    auto camera
        = fs().readFile(recordFor(records, "com.apple.camera")->get("IconPath").description());
    EXPECT_EQ(std::string(camera.bytes.begin(), camera.bytes.end()), "com.apple.camera");

    // A folder is found through its record, whose identifier is its name, with its members.
    const Value* utilities = recordFor(records, "Utilities");
    ASSERT_NE(utilities, nullptr);
    EXPECT_TRUE(utilities->get("IsFolder").boolValue());
    EXPECT_EQ(utilities->get("AppName"), Value("Utilities"));
    // Array equality also fixes the order of the members as they were handed in.
    EXPECT_EQ(utilities->get("BundleIDs"),
        Value::array({ Value("com.apple.calculator"), Value("com.apple.mobiletimer") }));
    EXPECT_FALSE(recordFor(records, "com.apple.camera")->contains("BundleIDs"));

    // The hide page drops folders but Newsstand; the pages sort by name without regard to case.
    std::vector<std::string> hideable;
    for (const Value& record : records) {
        // Of the seven records only Utilities is dropped, which leaves six names.
        if (!record.get("IsFolder").boolValue()
            || record.get("AppName").description() == "Newsstand")
            hideable.push_back(record.get("AppName").description());
    }
    // The comparison gives a negative number when a comes first; testing for less than 0 makes
    // equal names compare false both ways, as std::sort requires.
    std::sort(hideable.begin(), hideable.end(), [](const std::string& a, const std::string& b) {
        return foundation::localizedCaseInsensitiveCompare(a, b) < 0;
    });
    EXPECT_EQ(hideable,
        (std::vector<std::string> {
            "Calculator", "Camera", "Clock", "Daily", "Newsstand", "rock" }));
}

TEST_F(InventorianListWriterTest, ARebuildAfterTheResetMakesTheFolderAgainAndDropsStaleIcons)
{
    InventorianListWriter writer(fs());
    ASSERT_TRUE(writer.write(homeScreen()).ok());
    ASSERT_TRUE(fs().removeTree(paths::companionDataFolder)); // the reset

    std::vector<InventorianRecords::Item> fewer = homeScreen();
    // Removal relies on the order in homeScreen(): rock is last and Daily is just before it.
    fewer.pop_back(); // rock was removed
    ASSERT_TRUE(writer.write(fewer).ok());
    EXPECT_EQ(readList().size(), 6u);

    fewer.pop_back(); // and Daily
    ASSERT_TRUE(writer.write(fewer).ok());
    // No reset came before this last write, so the icon folder still held Daily's picture from the
    // rebuild before. The writer itself must have removed it, leaving Camera, Utilities,
    // Calculator, Clock and Newsstand.
    auto icons = fs().listDirectory(InventorianListWriter::iconFolder());
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->size(), 5u);
    EXPECT_EQ(std::count(icons->begin(), icons->end(), "com.example.daily.png"), 0);
}

TEST_F(InventorianListWriterTest, AnIconThatCannotBeReadLeavesItsRecordWithoutAnIconPath)
{
    // No picture exists at this path. The write still succeeds, and only the icon key is left out
    // of the record.
    InventorianRecords::Item missing { false, "Ghost", "com.example.ghost",
        "/Applications/none.png", {} };
    InventorianListWriter writer(fs());
    ASSERT_TRUE(writer.write({ missing }).ok());
    foundation::Array records = readList();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].contains("IconPath"));
    EXPECT_EQ(records[0].get("AppName"), Value("Ghost"));
}

TEST_F(InventorianListWriterTest, AListFileThatCannotBeWrittenIsAnError)
{
    // A folder in the list file's place takes no file.
    const std::string list(paths::applicationListFile);
    // Creating a file below the list's own path turns that path into a folder. The blocker must
    // still be there afterwards, so the writer may not clear the way by deleting it.
    ASSERT_TRUE(fs().createEmptyFile(list + "/blocker"));

    InventorianListWriter writer(fs());
    auto result = writer.write(homeScreen());
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find(list), std::string::npos);
    EXPECT_TRUE(fs().exists(list + "/blocker"));
}

TEST_F(InventorianListWriterTest, AFailingDiskKeepsTheOldListAndReportsTheFailure)
{
    // Applications without icon pictures, so the list file is the rebuild's only write.
    const std::vector<InventorianRecords::Item> before {
        { false, "Camera", "com.apple.camera", "/Applications/none.png", {} },
    };
    // One record more than before, so the record count alone tells which of the two lists is on
    // the disk.
    const std::vector<InventorianRecords::Item> after {
        { false, "Camera", "com.apple.camera", "/Applications/none.png", {} },
        { false, "Clock", "com.apple.mobiletimer", "/Applications/none.png", {} },
    };
    auto faults = testsupport::fileWriteFaults();
    for (const auto& fault : testsupport::folderFaults())
        faults.push_back(fault);
    // Each round ends with the longer list on the disk, so the next begins by writing the shorter
    // one again.
    for (const auto& fault : faults) {
        InventorianListWriter writer(fs());
        ASSERT_TRUE(writer.write(before).ok()) << fault.name;
        // Kept as raw bytes, so the later comparison demands the identical file and not just an
        // equal list.
        const foundation::Data old = fs().readFile(paths::applicationListFile).bytes;
        // A folder fault needs a folder to make: the icon folder is gone, the list is not.
        ASSERT_TRUE(fs().removeTree(InventorianListWriter::iconFolder()));

        // Armed only after the preparing write and the removal, so that the fault strikes the
        // rebuild under test.
        fault.arm(fs().faults());
        auto result = writer.write(after);
        ASSERT_FALSE(result.ok()) << fault.name;
        EXPECT_FALSE(result.error().message.empty());
        EXPECT_EQ(fs().readFile(paths::applicationListFile).bytes, old) << fault.name;
        EXPECT_EQ(readList().size(), 1u) << fault.name;
        // A failed rebuild may leave no partly written file beside the list; the icon folder may
        // or may not have been made again.
        auto names = fs().listDirectory(paths::companionDataFolder);
        ASSERT_TRUE(names);
        for (const std::string& name : *names)
            EXPECT_TRUE(name == "com.tovu.inventorian.plist" || name == "Icons")
                << fault.name << ": " << name << " is left over";

        // Nothing disarms the fault in between, yet the same writer must now succeed. The next
        // round's first write depends on this as well.
        ASSERT_TRUE(writer.write(after).ok()) << fault.name;
        EXPECT_EQ(readList().size(), 2u) << fault.name;
    }
}

TEST(InventorianIconNameTest, NamesStayInsideTheIconFolder)
{
    struct Case {
        const char* item;
        const char* name;
    };
    // Slashes and spaces turn into underscores, so no name can climb out of the folder. An empty
    // name and ".." get "icon" in front, which gives "icon.png" and "icon...png". In the last row
    // the slash gives one underscore and "ü" two, one for each of its UTF-8 bytes.
    const Case cases[] = {
        { "com.apple.camera", "com.apple.camera.png" },
        { "../../Preferences/x", ".._.._Preferences_x.png" },
        { "..", "icon...png" },
        { "", "icon.png" },
        { "folder-Voice Memos/ü", "folder-Voice_Memos___.png" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(InventorianListWriter::iconFileName(c.item), c.name) << c.item;
}

} // namespace
