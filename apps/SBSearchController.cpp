/*
 * Matches typed text against the names of the installed applications, and keeps the hits, the text
 * and the shown flag until the next search or dismiss.
 */
#include "apps/SBSearchController.h"

#include "apps/SBIconModel.h"
#include "apps/SpringBoardClasses.h"

#include <algorithm>
#include <cctype>

namespace apps {

namespace {

std::string folded(std::string text)
{
    // The unsigned char matters: tolower is undefined for most negative values, which bytes above
    // 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

SBSearchController::SBSearchController(device::Process& process)
    : m_process(process)
{
}

SBSearchController& SBSearchController::shared()
{
    return homeScreenObject<SBSearchController>("the search page");
}

void SBSearchController::search(const std::string& text)
{
    m_shown = true;
    m_text = text;
    m_results.clear();
    const std::string wanted = folded(text);
    // An empty text is found in every name, so without this return the page would list everything.
    if (wanted.empty())
        return;
    for (const auto& application : SBIconModel::shared().applications().all()) {
        if (folded(application.name).find(wanted) != std::string::npos)
            m_results.push_back({ application.name, application.bundleIdentifier });
    }
    // Stable, so equal names keep the order of the installed list.
    std::stable_sort(m_results.begin(), m_results.end(),
        [](const Result& a, const Result& b) { return a.name < b.name; });
}

void SBSearchController::dismiss()
{
    m_shown = false;
    m_text.clear();
    m_results.clear();
}

} // namespace apps
