#include "ui/CameraRoll.h"

#include "device/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace ui {

namespace {

// The number of a picture's name ("IMG_0042.PNG" is 42), or nothing for another name.
std::optional<int> photoNumber(const std::string& name)
{
    constexpr std::string_view prefix = "IMG_";
    constexpr std::string_view suffix = ".PNG";
    // Four digits at least; more once the count passes 9999.
    if (name.size() < prefix.size() + 4 + suffix.size()
        || name.size() > prefix.size() + 9 + suffix.size() || !name.starts_with(prefix)
        || !name.ends_with(suffix))
        return std::nullopt;
    int number = 0;
    for (std::size_t index = prefix.size(); index < name.size() - suffix.size(); ++index) {
        if (name[index] < '0' || name[index] > '9')
            return std::nullopt;
        number = number * 10 + (name[index] - '0');
    }
    return number;
}

} // namespace

std::vector<std::string> CameraRoll::photoPaths(const device::FileSystem& fileSystem)
{
    std::vector<std::string> paths;
    auto names = fileSystem.listDirectory(folder);
    if (!names)
        return paths;
    std::vector<std::pair<int, std::string>> numbered;
    for (const std::string& name : *names) {
        if (auto number = photoNumber(name))
            numbered.emplace_back(*number, name);
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [number, name] : numbered)
        paths.push_back(std::string(folder) + "/" + name);
    return paths;
}

std::string CameraRoll::newestPhotoPath(const device::FileSystem& fileSystem)
{
    auto paths = photoPaths(fileSystem);
    return paths.empty() ? std::string() : paths.back();
}

std::string CameraRoll::nextPhotoPath(const device::FileSystem& fileSystem)
{
    int highest = 0;
    if (auto names = fileSystem.listDirectory(folder)) {
        for (const std::string& name : *names) {
            if (auto number = photoNumber(name); number && *number > highest)
                highest = *number;
        }
    }
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.PNG", highest + 1);
    return std::string(folder) + "/" + name;
}

} // namespace ui
