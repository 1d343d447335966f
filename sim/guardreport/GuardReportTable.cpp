/*
 * Lays the rows of a finished report out as text. print() sorts them by delayPass into two tables,
 * counting results as it goes, then writes the device line, the tables and a summary to the
 * stream. cellsOf() builds the five cells of a row, with note() supplying the last, and
 * printRows() aligns them. Nothing is measured here: the words and verdicts come from the row's
 * own methods and from the report.
 */
#include "sim/guardreport/GuardReportTable.h"

#include "sim/guardreport/GuardReportWays.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace sim {

namespace {

using Cells = std::array<std::string, 5>;

// The cells stand in the order of the header that print() puts at the top of both tables.
Cells cellsOf(const GuardReportRow& row)
{
    std::string askedBy(row.askerName());
    if (row.askedBy != GuardAsker::Nobody)
        askedBy += " (" + row.promptProcess + ")";
    return { row.way.name, row.way.process, askedBy, std::string(row.resultName()),
        GuardReportTable::note(row) };
}

void printRows(const std::vector<Cells>& rows, std::ostream& out)
{
    // Four widths for five cells: the note comes last, so it needs no padding and a long one
    // doesn't widen the table.
    std::array<std::size_t, 4> widths {};
    for (const Cells& cells : rows) {
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], cells[column].size());
    }
    for (const Cells& cells : rows) {
        // The width is the largest size in the column, so the subtraction can't go below zero. In
        // a column 10 wide, "Mail" is followed by 10 - 4 + 2 = 8 spaces, which leaves two between
        // the columns.
        for (std::size_t column = 0; column < widths.size(); ++column)
            out << cells[column] << std::string(widths[column] - cells[column].size() + 2, ' ');
        out << cells[4] << '\n';
    }
}

std::string onOff(bool on)
{
    return on ? "on" : "off";
}

} // namespace

void GuardReportTable::print(const GuardReport& report, std::ostream& out)
{
    out << "Guard report: " << describe(report.device) << '\n';
    for (const std::string& problem : report.problems)
        out << "NOT A PASS: " << problem << '\n';
    if (!report.startNotice.empty())
        out << "At start the home screen showed \"" << report.startNotice
            << "\"; each way dismissed it first.\n";
    out << '\n';
    const Cells header { "WAY", "PROCESS", "ASKED BY", "RESULT", "NOTE" };
    std::vector<Cells> asIs { header };
    // Both tables start with the header, so it takes part in the widths and is printed even when
    // no row follows.
    std::vector<Cells> delayed { header };
    std::size_t asked = 0;
    std::size_t covered = 0;
    std::size_t quiet = 0;
    for (const GuardReportRow& row : report.rows) {
        (row.delayPass ? delayed : asIs).push_back(cellsOf(row));
        // Counts go by the measured result, not by the printed word: a row asked with the view
        // visible behind the prompt counts as asked and can also be among the gaps, so the
        // summary's figures need not add up to the number of rows.
        asked += row.result == GuardResult::Asked ? 1 : 0;
        covered += row.result == GuardResult::Covered ? 1 : 0;
        // Rows that don't count against the phone are left out, since their quiet is what Delay
        // Lock would do and not what it does.
        quiet += row.counted && row.result == GuardResult::QuietByDelay ? 1 : 0;
    }
    printRows(asIs, out);
    out << '\n';
    // An empty delaySetBy marks the second round as not taken; the reason is printed instead of
    // the table.
    if (report.delaySetBy.empty()) {
        out << "Under the delay: not measured: " << report.delayProblem << "\n\n";
    } else {
        if (report.device.delayLock)
            out << "Under the delay (" << report.delaySetBy << "):\n";
        else
            out << "If Delay Lock were switched on (" << report.delaySetBy
                << "), not counted: Delay Lock is off:\n";
        printRows(delayed, out);
        out << '\n';
    }
    out << report.rows.size() << " ways measured: " << asked << " asked, " << covered
        << " covered by the locker, " << quiet << " quiet by Delay Lock, " << report.gaps()
        << (report.gaps() == 1 ? " gap" : " gaps") << ".\n";
    if (!report.problems.empty())
        out << "Not a pass: " << report.problems.size()
            << (report.problems.size() == 1 ? " thing" : " things") << " wrong on the phone.\n";
}

// The locked names follow the order of GuardReportWays::targets(). The settings file is mentioned
// only when it can't be read.
std::string GuardReportTable::describe(const GuardFacts& facts)
{
    std::string locked;
    for (const GuardTargetInfo& info : GuardReportWays::targets()) {
        if (facts.locked(info.target))
            locked += (locked.empty() ? "" : ", ") + std::string(info.name);
    }
    return "system " + facts.systemVersion + "; locked: " + (locked.empty() ? "nothing" : locked)
        + "; enable switch " + onOff(facts.enabled) + "; Delay Lock " + onOff(facts.delayLock)
        + "; delay " + (facts.delayActive ? "active" : "inactive") + "; fast lock "
        + onOff(facts.fastLock) + (facts.settingsReadable ? "" : "; settings file unreadable");
}

std::string GuardReportTable::note(const GuardReportRow& row)
{
    switch (row.result) {
    case GuardResult::Asked: {
        std::string text = "\"" + row.promptTitle + "\" "
            + (row.viewBehind ? "over the view" : "before the view came") + "; Cancel took away "
            + row.tookAway;
        if (row.viewAfterRefusal)
            text += "; the view stayed after Cancel";
        // Added whether or not the target is locked, while the word "gap" needs the lock as well.
        // The note can thus speak of visible points on a row that reads "asked".
        if (row.pointsShowing && *row.pointsShowing > 0)
            text += "; visible behind the prompt: " + std::to_string(*row.pointsShowing)
                + " points of the view show around it";
        return text;
    }
    case GuardResult::Closed:
        return row.closedBy;
    case GuardResult::Open:
        return row.explanation ? row.explanation->text : std::string();
    case GuardResult::Covered:
        return "covered by the locker: " + row.way.opens
            + " asked for its password at the home screen before this way could be taken";
    case GuardResult::QuietByDelay:
        // With `counted` off, the text starts with "would be", in line with the heading of a phone
        // whose Delay Lock is off.
        return std::string(row.counted ? "" : "would be ")
            + "quiet by Delay Lock until the screen locks or five minutes pass; asked again "
              "once the delay had ended";
    case GuardResult::NotMeasured:
        break;
    }
    return row.problem;
}

} // namespace sim
