#include "device/SystemVersionFile.h"

#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "support/DeviceFixture.h"

#include <algorithm>
#include <optional>

// A device folder records the system version it runs; a device made over the folder runs the
// recorded version, and one without a readable record runs its configuration's.

namespace {

using device::SystemVersionFile;
using foundation::Value;

std::string plist(const Value& value, foundation::Format format)
{
    auto bytes = foundation::writePropertyList(value, format);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct RecordCase {
    const char* name;
    std::optional<std::string> file; // nothing: no record
    std::string runs; // the version a device over the folder runs
    const char* logged; // in the log line about an unreadable record; null: no line
};

void PrintTo(const RecordCase& c, std::ostream* out)
{
    *out << c.name;
}

class RecordedVersion : public testsupport::DeviceTest,
                        public ::testing::WithParamInterface<RecordCase> { };

TEST_P(RecordedVersion, ADeviceOverTheFolderRunsTheRecordedVersion)
{
    if (GetParam().file) {
        ASSERT_TRUE(fs().createDirectories("/System/Library/CoreServices"));
        ASSERT_TRUE(fs().writeFileAtomically(SystemVersionFile::path,
            foundation::Data(GetParam().file->begin(), GetParam().file->end())));
    }
    device::DeviceConfig config;
    config.systemVersion = "6.0";
    auto reopened = device::Device::create(root(), config);

    EXPECT_EQ(reopened->config().systemVersion, GetParam().runs);
    const auto& lines = reopened->logLines();
    auto line = std::find_if(lines.begin(), lines.end(),
        [](const std::string& text) { return text.find("SystemVersion.plist") != text.npos; });
    if (!GetParam().logged) {
        EXPECT_EQ(line, lines.end()) << *line;
    } else {
        ASSERT_NE(line, lines.end());
        EXPECT_NE(line->find(GetParam().logged), std::string::npos) << *line;
        EXPECT_NE(line->find("stays 6.0"), std::string::npos) << *line;
    }
}

const Value phone = Value::dict({ { "ProductName", Value("iPhone OS") },
    { "ProductVersion", Value("5.1") }, { "ProductBuildVersion", Value("9B176") } });

INSTANTIATE_TEST_SUITE_P(Device, RecordedVersion,
    ::testing::Values(RecordCase { "NoRecord", std::nullopt, "6.0", nullptr },
        RecordCase { "Xml", plist(phone, foundation::Format::Xml), "5.1", nullptr },
        RecordCase { "Binary",
            plist(Value::dict({ { "ProductVersion", Value("4.3") } }), foundation::Format::Binary),
            "4.3", nullptr },
        RecordCase { "NumberVersion",
            plist(Value::dict({ { "ProductVersion", Value(5) } }), foundation::Format::Xml), "6.0",
            "no ProductVersion text" },
        RecordCase { "ArrayRoot", plist(Value::array({ Value("5.1") }), foundation::Format::Xml),
            "6.0", "dictionary" },
        RecordCase { "NotAPropertyList", std::string("5.1\n"), "6.0", "SystemVersion.plist" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordedVersion, RecordingKeepsTheFilesOtherKeysAndTheNextDeviceRunsIt)
{
    ASSERT_TRUE(fs().createDirectories("/System/Library/CoreServices"));
    const std::string old = plist(phone, foundation::Format::Binary);
    ASSERT_TRUE(fs().writeFileAtomically(
        SystemVersionFile::path, foundation::Data(old.begin(), old.end())));
    device().config().systemVersion = "6.1.3";
    ASSERT_TRUE(device().recordSystemVersion());

    auto record = foundation::readPropertyList(fs().readFile(SystemVersionFile::path).bytes);
    ASSERT_TRUE(record) << record.error().message;
    EXPECT_EQ(record->get("ProductVersion"), Value("6.1.3"));
    EXPECT_EQ(record->get("ProductName"), Value("iPhone OS"));
    EXPECT_EQ(record->get("ProductBuildVersion"), Value("9B176"));

    EXPECT_EQ(device::Device::create(root())->config().systemVersion, "6.1.3");
}

} // namespace
