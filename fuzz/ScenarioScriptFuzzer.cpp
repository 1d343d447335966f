// libFuzzer target: the scenario script parser on any text.
//
// Parsing returns steps or the first error, with a line inside the script and a reason.

#include "FuzzSupport.h"
#include "sim/ScriptParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sim::ParsedScript script = sim::ScriptParser::parse(text);
    if (script.ok())
        return 0;
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (script.error->reason.empty() || script.error->line < 0 || script.error->line > lines)
        fuzz::failed();
    return 0;
}
