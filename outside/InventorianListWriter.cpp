/*
 * Rebuilds the application list file together with the icon copies it points at. Making the
 * records calls back into the icon copying once for each item, and each successful copy notes its
 * file name. Those names first keep two icons from sharing a file, and after the list is written
 * they decide which files in the icon folder are stale. The order is folder, copies, list,
 * clean-up.
 */
#include "outside/InventorianListWriter.h"

#include "contracts/Paths.h"
#include "device/FileSystem.h"
#include "foundation/PropertyList.h"

#include <algorithm>

namespace outside {

namespace paths = kestrum::paths;

InventorianListWriter::InventorianListWriter(device::FileSystem& fileSystem)
    : m_fileSystem(fileSystem)
{
}

std::string InventorianListWriter::iconFolder()
{
    return std::string(paths::companionDataFolder) + "/Icons";
}

// Works byte by byte, so a two-byte character becomes two underscores: "My Games!" gives
// "My_Games_.png". An empty name counts as dots alone and gives "icon.png"; ".." gives
// "icon...png".
std::string InventorianListWriter::iconFileName(std::string_view item)
{
    std::string name;
    for (char c : item) {
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '-' || c == '_';
        name += safe ? c : '_';
    }
    if (name.find_first_not_of('.') == std::string::npos)
        name = "icon" + name;
    return name + ".png";
}

std::string InventorianListWriter::copyIcon(const InventorianRecords::Item& item)
{
    auto source = m_fileSystem.readFile(item.iconPath);
    if (!source.ok())
        return {};
    // Two identifiers may make the same safe name; the later one is numbered.
    std::string base = iconFileName((item.isFolder ? "folder-" : "") + item.identifier);
    // For example "a b" and "a_b" both make "a_b.png". The second one drops the four characters of
    // ".png" and becomes "a_b-2.png", a third "a_b-3.png". Each try starts from the base name, so
    // numbers do not pile up.
    std::string name = base;
    for (int number = 2; std::find(m_written.begin(), m_written.end(), name) != m_written.end();
         ++number)
        name = base.substr(0, base.size() - 4) + "-" + std::to_string(number) + ".png";
    std::string target = iconFolder() + "/" + name;
    if (!m_fileSystem.writeFileAtomically(target, source.bytes))
        return {};
    // Noted only after a successful write: a name in this list is a file that a record points at.
    m_written.push_back(name);
    return target;
}

foundation::Result<void> InventorianListWriter::write(
    const std::vector<InventorianRecords::Item>& items)
{
    // Names left from an earlier rebuild would force needless numbers and keep stale files.
    m_written.clear();
    const std::string folder = iconFolder();
    if (!m_fileSystem.createDirectories(folder))
        return foundation::Error { "cannot make " + folder };

    foundation::Array records = InventorianRecords::make(
        items, [this](const InventorianRecords::Item& item) { return copyIcon(item); });
    foundation::Value list = foundation::Value::dict({ { "ApplicationData", std::move(records) } });
    auto bytes = foundation::writePropertyList(list, foundation::Format::Xml);
    if (!bytes)
        return bytes.error();
    if (!m_fileSystem.writeFileAtomically(paths::applicationListFile, bytes.value()))
        return foundation::Error { "cannot write " + std::string(paths::applicationListFile) };

    // Icons of applications that are gone.
    if (auto names = m_fileSystem.listDirectory(folder)) {
        // Runs only once the new list is in place, because until then the old list may still name
        // these files. An icon that failed to copy this time loses its older copy too, as its
        // record has no path.
        for (const std::string& name : *names) {
            if (std::find(m_written.begin(), m_written.end(), name) == m_written.end())
                m_fileSystem.removeFile(folder + "/" + name);
        }
    }
    return {};
}

} // namespace outside
