/*
 * Turns a finished guard report into one JSON object whose keys keep the order written here. The
 * facts of the device go first, then rowOf makes an object of each row, with factsOf for the
 * settings that row met and explanationOf for the reason it was reached. Optional values that are
 * not set are written as null, so a reader can tell them from false. Nothing is measured here: the
 * rows and their explanations must be filled in before.
 */
#include "sim/guardreport/GuardReportJson.h"

#include "sim/guardreport/GuardReportExplainer.h"
#include "sim/guardreport/GuardReportTable.h"
#include "sim/guardreport/GuardReportWays.h"

namespace sim {

namespace {

nlohmann::ordered_json factsOf(const GuardFacts& facts)
{
    // Locked targets are listed by name in the order of the targets table; with none locked the
    // array is empty, not null.
    nlohmann::ordered_json locked = nlohmann::ordered_json::array();
    for (const GuardTargetInfo& info : GuardReportWays::targets()) {
        if (facts.locked(info.target))
            locked.push_back(info.name);
    }
    // Each inner list is a pair that starts with a string, which is what makes the library build
    // an object. One entry of another shape would turn the whole into an array.
    return { { "systemVersion", facts.systemVersion }, { "locked", locked },
        { "enabled", facts.enabled }, { "delayLock", facts.delayLock },
        { "delayActive", facts.delayActive }, { "fastLock", facts.fastLock },
        { "settingsReadable", facts.settingsReadable }, { "guardInstalled", facts.guardInstalled },
        { "lockerInstalled", facts.lockerInstalled },
        { "guardLoaded",
            facts.guardLoaded ? nlohmann::ordered_json(*facts.guardLoaded)
                              : nlohmann::ordered_json() } };
}

nlohmann::ordered_json textOrNull(const std::string& text)
{
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
}

// The explanation with the conditions of its rule, each of which held on the row.
nlohmann::ordered_json explanationOf(const GuardExplanation& explanation)
{
    // The explanation carries only the kind of its rule, so the rule is looked up again by that
    // kind. The loop does not stop at a match, so the list is one rule's own only while no two
    // rules share a kind.
    nlohmann::ordered_json conditions = nlohmann::ordered_json::array();
    for (const GuardRule& rule : GuardReportExplainer::rules()) {
        if (rule.kind != explanation.kind)
            continue;
        for (const GuardCondition& condition : rule.conditions)
            conditions.push_back(GuardReportExplainer::describe(condition));
    }
    return { { "kind", GuardExplanation::name(explanation.kind) }, { "text", explanation.text },
        { "conditions", conditions } };
}

nlohmann::ordered_json rowOf(const GuardReportRow& row)
{
    nlohmann::ordered_json entry {
        { "way", row.way.name },
        { "process", row.way.process },
        { "reaches", GuardReportWays::target(row.way.reaches).name },
        { "underDelay", row.delayPass },
        { "counted", row.counted },
        { "result", row.resultName() },
        { "gap", row.gap() },
        { "askedBy",
            row.askedBy == GuardAsker::Nobody ? nlohmann::ordered_json()
                                              : nlohmann::ordered_json(row.askerName()) },
    };
    // The key exists only for a result of Asked; other rows have no "prompt" at all, not a null
    // one.
    if (row.result == GuardResult::Asked) {
        entry["prompt"] = { { "title", row.promptTitle }, { "process", row.promptProcess },
            { "after", row.askedAt }, { "viewBehind", row.viewBehind },
            { "cancelTookAway", row.tookAway }, { "viewAfterCancel", row.viewAfterRefusal },
            { "pointsShowing",
                row.pointsShowing ? nlohmann::ordered_json(*row.pointsShowing)
                                  : nlohmann::ordered_json() },
            { "picture",
                row.shot ? nlohmann::ordered_json(row.shot->string())
                         : nlohmann::ordered_json() } };
    }
    entry["closedBy"] = textOrNull(row.closedBy);
    entry["problem"] = textOrNull(row.problem);
    // Three answers: true when the way asked once the delay had ended, false when it did not, null
    // when that was not tried or could not be done.
    entry["asksAfterDelay"] = row.asksAfterDelay ? nlohmann::ordered_json(*row.asksAfterDelay)
                                                 : nlohmann::ordered_json();
    entry["explanation"]
        = row.explanation ? explanationOf(*row.explanation) : nlohmann::ordered_json();
    entry["note"] = GuardReportTable::note(row);
    entry["settings"] = factsOf(row.facts);
    return entry;
}

} // namespace

nlohmann::ordered_json GuardReportJson::of(const GuardReport& report)
{
    nlohmann::ordered_json ways = nlohmann::ordered_json::array();
    // Both rounds go into this one array, told apart by "underDelay" in each entry.
    for (const GuardReportRow& row : report.rows)
        ways.push_back(rowOf(row));
    return { { "device", factsOf(report.device) }, { "problems", report.problems },
        { "startNotice", textOrNull(report.startNotice) },
        { "delay",
            { { "setBy", textOrNull(report.delaySetBy) },
                { "problem", textOrNull(report.delayProblem) } } },
        { "ways", ways }, { "gaps", report.gaps() }, { "passes", report.passes() } };
}

} // namespace sim
