/*
 * Turns the home screen's JSON text into application records with their icon looks, plus a ready
 * layout of pages, folders and dock. Parsing is all or nothing: a missing key or a wrong type ends
 * it with an exception, and no partly filled data gets out. The compiled-in text goes through the
 * same parser on first use, and the one result is then shared by later callers.
 */
#include "apps/HomeScreenData.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace apps {

namespace {

// Each pair of hex digits becomes a fraction of 255: "#ff8000" gives 1.0, about 0.502 and 0.0.
gfx::Color colorFromHex(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        throw std::invalid_argument("home screen data: a colour is #rrggbb, not " + text);
    auto component
        = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
    return gfx::Color::rgb(component(1), component(3), component(5));
}

} // namespace

HomeScreenData HomeScreenData::parse(std::string_view text)
{
    HomeScreenData data;
    try {
        const auto json = nlohmann::json::parse(text);
        data.wallpaperPath = json.at("wallpaper").get<std::string>();
        for (const auto& entry : json.at("applications")) {
            Application application;
            application.installed.bundleIdentifier = entry.at("id").get<std::string>();
            application.installed.name = entry.at("name").get<std::string>();
            application.installed.path = entry.at("path").get<std::string>();
            if (entry.contains("requires"))
                application.installed.requiredCapabilities
                    = entry.at("requires").get<std::vector<std::string>>();
            application.look = { colorFromHex(entry.at("color").get<std::string>()),
                entry.at("glyph").get<std::string>() };
            data.applications.push_back(std::move(application));
        }
        for (const auto& page : json.at("pages")) {
            HomeScreenLayout::Page slots;
            for (const auto& slot : page) {
                // A slot that is not a string must be an object: at() throws on any other type, so
                // a stray number is rejected.
                if (slot.is_string())
                    slots.emplace_back(slot.get<std::string>());
                else
                    slots.emplace_back(
                        HomeScreenLayout::Folder { slot.at("folder").get<std::string>(),
                            slot.at("members").get<std::vector<std::string>>() });
            }
            data.layout.pages.push_back(std::move(slots));
        }
        data.layout.dock = json.at("dock").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& error) {
        // Only the JSON library's errors need translating; colorFromHex already throws
        // std::invalid_argument, which passes through unchanged.
        throw std::invalid_argument(std::string("home screen data: ") + error.what());
    }
    return data;
}

const HomeScreenData& HomeScreenData::builtIn()
{
    static const HomeScreenData data = parse(builtInText());
    return data;
}

// A linear search; the pointer refers into applications and lasts only until that vector changes.
const HomeScreenData::Application* HomeScreenData::find(std::string_view bundleIdentifier) const
{
    auto found
        = std::find_if(applications.begin(), applications.end(), [&](const auto& application) {
              return application.installed.bundleIdentifier == bundleIdentifier;
          });
    return found == applications.end() ? nullptr : &*found;
}

} // namespace apps
