#include "sim/steps/StepRegistry.h"

#include "RunnerTest.h"
#include "sim/ScriptParser.h"
#include "support/SharedFixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace sim {
namespace {

using simtest::Outcome;

// The step names the language section of docs/SCENARIOS.md documents: the first cell of each
// table row there holds one or more usages in backquotes (`expect row ID`, `expect no-row ID`).
std::set<std::string> documentedSteps(std::istream& doc)
{
    std::set<std::string> names;
    bool inLanguage = false;
    std::string line;
    while (std::getline(doc, line)) {
        if (line.starts_with("## "))
            inLanguage = line == "## The language";
        if (!inLanguage || !line.starts_with("| `"))
            continue;
        std::string cell = line.substr(1, line.find(" |", 1) - 1);
        for (std::size_t open = cell.find('`'); open != std::string::npos;) {
            std::size_t close = cell.find('`', open + 1);
            std::istringstream usage(cell.substr(open + 1, close - open - 1));
            std::string name;
            usage >> name;
            std::string second;
            if (StepRegistry::isPrefix(name) && usage >> second)
                name += ' ' + second;
            names.insert(name);
            open = close == std::string::npos ? close : cell.find('`', close + 1);
        }
    }
    return names;
}

TEST(StepRegistry, EveryStepIsDocumentedAndEveryDocumentedStepExists)
{
    std::ifstream doc(testsupport::sourceDir() / "docs" / "SCENARIOS.md");
    ASSERT_TRUE(doc) << "docs/SCENARIOS.md not found under " << testsupport::sourceDir();
    std::set<std::string> documented = documentedSteps(doc);

    std::set<std::string> registered;
    for (const StepEntry& entry : StepRegistry::entries())
        registered.insert(std::string(entry.form.name));

    for (const std::string& name : registered)
        EXPECT_TRUE(documented.contains(name)) << "'" << name << "' is not in docs/SCENARIOS.md";
    for (const std::string& name : documented)
        EXPECT_TRUE(registered.contains(name))
            << "docs/SCENARIOS.md documents '" << name << "', which is no step";
}

TEST(StepRegistry, EachStepIsOneCompleteEntry)
{
    ASSERT_NO_THROW(StepRegistry::entries()) << "two entries share a name";
    for (const StepEntry& entry : StepRegistry::entries()) {
        SCOPED_TRACE(entry.form.name);
        EXPECT_EQ(StepRegistry::find(entry.form.name), &entry);
        EXPECT_FALSE(entry.help.empty());
        EXPECT_TRUE(entry.play != nullptr);
    }
}

class UnknownSteps : public simtest::RunnerTest { };

// A step only runs through its own entry: a name no entry has is refused by the parser, and
// by the runner when handed over already parsed, rather than played as a look-alike.
TEST_F(UnknownSteps, AreRefusedAndNeverPlayedAsAnotherStep)
{
    ParsedScript script = ScriptParser::parse("expect bogus 7 absent");
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error->reason, "unknown step 'expect bogus'");

    Step step;
    step.line = 1;
    step.name = "expect bogus";
    step.arguments = { "7", "absent" };
    step.source = "expect bogus 7 absent";
    std::ostringstream out;
    std::ostringstream err;
    ScenarioRunner runner(device(), { "script", std::nullopt, true }, out, err);
    EXPECT_EQ(runner.play({ step }), Outcome::ScriptError);
    EXPECT_NE(err.str().find("'expect bogus' is not available"), std::string::npos) << err.str();
}

} // namespace
} // namespace sim
