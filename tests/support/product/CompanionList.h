#pragma once

// Product test programs only: this header reaches the pane's model and the product's paths,
// so a device layer's test program never includes it.
//
// The companion's application list as a test writes it: application records with an icon
// drawn on the device, folder records, the list file itself, and the lock entries the pages
// write into the settings record.
//
//     writeListFile(fs(), { appRecord(fs(), "Camera", "com.apple.camera"),
//         folderRecord("Utilities", { "com.apple.calculator" }) });

#include "contracts/Paths.h"
#include "device/FileSystem.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "gfx/Surface.h"
#include "pane/model/LockEntryChanges.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <string>

namespace foundation {
// Values print as their description in failure messages.
inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.description();
}
} // namespace foundation

namespace testsupport {

// Where the companion keeps the icons it draws.
inline constexpr const char* companionIconFolder = "/var/mobile/Library/Inventorian/Icons";

// A lock entry of the settings record, { BundleID, Password, IsFolder }, as the pages write it.
inline foundation::Value lockEntry(
    const std::string& bundleID, const std::string& password = "1234", bool isFolder = false)
{
    return kestrum::LockEntryChanges::entry(bundleID, password, isFolder);
}

// A rounded square in a colour of the name's own with its first letter, written as a PNG at
// the device path: an icon that tells tiles apart in pictures. An existing file stays.
inline void writeIcon(
    device::FileSystem& fs, const std::string& devicePath, const std::string& name)
{
    if (fs.exists(devicePath))
        return;
    ASSERT_TRUE(fs.createDirectories(companionIconFolder));
    gfx::Surface surface({ 60, 60 });
    auto context = surface.context();
    unsigned spread = 0;
    for (unsigned char c : name)
        spread = spread * 31 + c;
    double hue = static_cast<double>(spread % 360) / 360.0;
    context.beginPath();
    context.addRoundedRect({ 4, 4, 52, 52 }, 11);
    context.setFillColor(gfx::Color::hsb(hue, 0.6, 0.85));
    context.fillPath();
    context.setFillColor(gfx::Color::white());
    context.drawText(name.substr(0, 1), { 4, 14, 52, 34 }, gfx::Font::boldSystem(28),
        gfx::TextAlignment::Center);
    auto host = fs.hostPath(devicePath);
    ASSERT_TRUE(host);
    ASSERT_TRUE(surface.writePng(*host));
}

// An application record as the companion writes it, with its icon drawn on the device.
inline foundation::Value appRecord(
    device::FileSystem& fs, const std::string& name, const std::string& bundleID = {})
{
    std::string iconPath = std::string(companionIconFolder) + "/" + name + ".png";
    writeIcon(fs, iconPath, name);
    return foundation::Value::dict(
        { { "AppName", name }, { "BundleID", bundleID.empty() ? "com.example." + name : bundleID },
            { "IsFolder", false }, { "IconPath", iconPath } });
}

// A folder record with its members' bundle identifiers (no icon).
inline foundation::Value folderRecord(
    const std::string& name, std::initializer_list<std::string> members)
{
    foundation::Array ids(members.begin(), members.end());
    return foundation::Value::dict(
        { { "AppName", name }, { "BundleID", name }, { "IsFolder", true },
            { "BundleIDs", foundation::Value::array(std::move(ids)) }, { "IconPath", "" } });
}

// The companion's list file with these records.
inline void writeListFile(device::FileSystem& fs, const foundation::Array& records)
{
    auto bytes = foundation::writePropertyList(
        foundation::Value::dict({ { "ApplicationData", foundation::Value::array(records) } }),
        foundation::Format::Xml);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(fs.createDirectories(kestrum::paths::companionDataFolder));
    ASSERT_TRUE(fs.writeFileAtomically(kestrum::paths::applicationListFile, *bytes));
}

// Camera, Mail, Settings, Calculator, Notes and the Utilities folder (Calculator, Notes).
inline void writeSmallPhone(device::FileSystem& fs)
{
    writeListFile(fs,
        { appRecord(fs, "Camera", "com.apple.camera"),
            appRecord(fs, "Mail", "com.apple.mobilemail"),
            appRecord(fs, "Settings", "com.apple.Preferences"),
            appRecord(fs, "Calculator", "com.apple.calculator"),
            appRecord(fs, "Notes", "com.apple.mobilenotes"),
            folderRecord("Utilities", { "com.apple.calculator", "com.apple.mobilenotes" }) });
}

} // namespace testsupport
