#include "sim/steps/StepText.h"

#include <nlohmann/json.hpp>

namespace sim {

std::string inQuotes(const std::string& text)
{
    return nlohmann::json(text).dump();
}

std::string inQuotesList(const std::vector<std::string>& texts)
{
    std::string list;
    for (const std::string& text : texts)
        list += (list.empty() ? "" : " ") + inQuotes(text);
    return list.empty() ? "(none)" : list;
}

} // namespace sim
