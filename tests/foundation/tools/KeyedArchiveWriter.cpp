// keyed_archive_writer ARCHIVE JSON: writes a settings-like record as a keyed archive, and its
// value as JSON, for tests that read our archives with another reader (check_keyed_archive.py).

#include "foundation/Json.h"
#include "foundation/KeyedArchive.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

using foundation::Value;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: keyed_archive_writer ARCHIVE JSON\n";
        return 2;
    }
    Value locks = Value::array();
    for (int i = 0; i < 3; ++i)
        locks.append(Value::dict({ { "BundleID", "com.example.app" + std::to_string(i) },
            { "Password", "1234" }, { "IsFolder", i == 2 } }));
    // Enough objects that references take two bytes.
    Value many = Value::array();
    for (int i = 0; i < 300; ++i)
        many.append(Value::dict(
            { { "Index", i }, { "Name", "entry " + std::to_string(i) }, { "Even", i % 2 == 0 } }));
    const Value record = Value::dict({
        { "Many", many },
        { "UniversalPassword", "1234" },
        { "SafetyWord", "caf\xc3\xa9 \xf0\x9f\x98\x80" },
        { "ShowNumbers", true },
        { "DelayLock", 0 },
        { "Zero", 0.0 },
        { "One", 1 },
        { "OneReal", 1.0 },
        { "Negative", -42 },
        { "Large", std::int64_t { 1 } << 40 },
        { "Identifiers", Value::array({ "com.apple.camera", "com.apple.camera", "Password" }) },
        { "LockedApps", locks },
        { "HiddenApplications",
            Value::array({ Value::dict({ { "AppName", "Folder" }, { "BundleID", "Folder" },
                { "IsFolder", true }, { "BundleIDs", Value::array({ "a", "b" }) },
                { "IconPath", "/Applications/x.app/icon.png" } }) }) },
        { "Blob", Value::data({ 0, 1, 2, 254, 255 }) },
        { "Empty", Value::dict() },
        { "EmptyList", Value::array() },
        { "WithNull", Value::array({ Value(), "after null" }) },
    });
    std::ofstream archive(argv[1], std::ios::binary);
    const auto bytes = foundation::encodeKeyedArchive(record);
    archive.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream json(argv[2]);
    json << nlohmann::json { { "root", foundation::toJson(record) } }.dump(2) << "\n";
    return archive && json ? 0 : 1;
}
