#include "sim/ScriptParser.h"

#include "foundation/Json.h"
#include "sim/steps/StepRegistry.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>
#include <variant>

namespace sim {

namespace {

using Kind = ParameterKind;

// Reads one line word by word. Any failure is kept as the reason and ends the reading.
class LineReader {
public:
    explicit LineReader(std::string_view line)
        : m_line(line)
    {
    }

    bool failed() const { return m_reason.has_value(); }
    const std::string& reason() const { return *m_reason; }
    void fail(std::string reason)
    {
        if (!m_reason)
            m_reason = std::move(reason);
    }

    // Whether only blanks and a comment are left.
    bool atEnd()
    {
        skipBlanks();
        return m_position == m_line.size() || m_line[m_position] == '#';
    }

    // The next word (quoted or bare), or nothing at the end of the line or on a failure.
    std::optional<std::string> word()
    {
        if (failed() || atEnd())
            return std::nullopt;
        if (m_line[m_position] == '"')
            return quoted();
        std::size_t start = m_position;
        while (m_position < m_line.size() && !isBlank(m_line[m_position])) {
            if (m_line[m_position] == '"') {
                fail("a quote inside a word; put the whole text in quotes");
                return std::nullopt;
            }
            ++m_position;
        }
        m_consumedEnd = m_position;
        return std::string(m_line.substr(start, m_position - start));
    }

    // The rest of the line up to a comment; a '#' inside a JSON string is no comment.
    std::string restAsJson()
    {
        skipBlanks();
        std::size_t end = m_position;
        bool inString = false;
        for (; end < m_line.size(); ++end) {
            char c = m_line[end];
            if (inString) {
                if (c == '\\')
                    ++end;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '#') {
                break;
            }
        }
        std::string_view rest
            = m_line.substr(m_position, std::min(end, m_line.size()) - m_position);
        while (!rest.empty() && isBlank(rest.back()))
            rest.remove_suffix(1);
        m_position = std::min(end, m_line.size());
        if (!rest.empty())
            m_consumedEnd = rest.data() + rest.size() - m_line.data();
        return std::string(rest);
    }

    // The line from its first word to the end of what was read.
    std::string consumed() const
    {
        std::string_view text = m_line.substr(0, m_consumedEnd);
        while (!text.empty() && isBlank(text.front()))
            text.remove_prefix(1);
        return std::string(text);
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }

    void skipBlanks()
    {
        while (m_position < m_line.size() && isBlank(m_line[m_position]))
            ++m_position;
    }

    std::optional<std::string> quoted()
    {
        std::string text;
        ++m_position; // the opening quote
        while (m_position < m_line.size()) {
            char c = m_line[m_position++];
            if (c == '"') {
                if (m_position < m_line.size() && !isBlank(m_line[m_position])) {
                    fail("a quoted text must be followed by a blank");
                    return std::nullopt;
                }
                m_consumedEnd = m_position;
                return text;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (m_position == m_line.size())
                break;
            switch (char escaped = m_line[m_position++]) {
            case '"':
            case '\\':
                text += escaped;
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            default:
                fail(std::string("unknown escape \\") + escaped + " (use \\\" \\\\ \\n or \\t)");
                return std::nullopt;
            }
        }
        fail("the quoted text has no closing quote");
        return std::nullopt;
    }

    std::string_view m_line;
    std::size_t m_position { 0 };
    std::size_t m_consumedEnd { 0 };
    std::optional<std::string> m_reason;
};

bool readsAsNumber(const std::string& text, double& number)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(number);
}

// Whether a ".." of the path goes above the device's root ("/../etc", "/var/../../x"); the
// device's file system refuses such paths, so every step that takes one refuses it when the
// script is read.
bool climbsAboveTheRoot(std::string_view path)
{
    int depth = 0;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part == "..") {
            if (--depth < 0)
                return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return false;
}

// Why the word is no good as that parameter, or nothing.
std::optional<std::string> checkWord(const Parameter& parameter, const std::string& word)
{
    const std::string name(parameter.name);
    double number = 0;
    switch (parameter.kind) {
    case Kind::Text:
    case Kind::OptionalText:
    case Kind::Texts:
    case Kind::Json:
    case Kind::JsonOrAbsent:
        return std::nullopt;
    case Kind::Choice: {
        std::string choices;
        for (std::string_view choice : parameter.choices) {
            if (word == choice)
                return std::nullopt;
            choices += (choices.empty() ? "" : ", ") + std::string(choice);
        }
        return "'" + word + "' is not one of " + choices;
    }
    case Kind::Number:
        if (readsAsNumber(word, number))
            return std::nullopt;
        return name + " must be a number, not '" + word + "'";
    case Kind::Duration:
        if (readsAsNumber(word, number) && number >= 0)
            return std::nullopt;
        return name + " must be a number of seconds, not '" + word + "'";
    case Kind::Integer: {
        long long integer = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), integer);
        if (error == std::errc() && end == word.data() + word.size())
            return std::nullopt;
        return name + " must be a whole number, not '" + word + "'";
    }
    case Kind::DevicePath:
        if (!word.starts_with('/') || word.find('\0') != std::string::npos)
            return name + " must be an absolute device path, not '" + word + "'";
        if (climbsAboveTheRoot(word))
            return word + " lies outside the device";
        return std::nullopt;
    case Kind::ShotName: {
        static const std::regex pattern("[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}");
        if (std::regex_match(word, pattern))
            return std::nullopt;
        return name + " must be a plain file name (letters, digits, '.', '_', '-'), not '" + word
            + "'";
    }
    case Kind::Version: {
        static const std::regex pattern("[0-9]{1,3}(\\.[0-9]{1,3}){0,2}");
        if (std::regex_match(word, pattern))
            return std::nullopt;
        return name + " must be a version such as 6.1.3, not '" + word + "'";
    }
    }
    return std::nullopt;
}

// The JSON argument as a value, or why it is not one.
std::variant<foundation::Value, std::string> readJson(
    const Parameter& parameter, const std::string& text)
{
    auto json = foundation::parseJson(text);
    if (!json)
        return std::string(parameter.name) + " is " + json.error().message;
    auto value = foundation::fromJson(json.value());
    if (!value)
        return std::string(parameter.name) + " has no settings value: " + value.error().message;
    return std::move(*value);
}

class LineParser {
public:
    LineParser(std::string_view line, int lineNumber)
        : m_reader(line)
    {
        m_step.line = lineNumber;
    }

    // The step, nothing for a blank or comment line, or the reason the line is wrong.
    std::variant<std::optional<Step>, std::string> parse()
    {
        if (m_reader.atEnd())
            return std::optional<Step>();
        const StepForm* form = readName();
        if (form)
            readArguments(*form);
        if (!m_reader.failed() && !m_reader.atEnd())
            m_reader.fail("too many arguments; the step is: " + form->usage());
        if (!m_reader.failed() && form->rule) {
            if (auto broken = form->rule(m_step))
                m_reader.fail(*broken);
        }
        if (m_reader.failed())
            return m_reader.reason();
        m_step.source = m_reader.consumed();
        return std::optional<Step>(std::move(m_step));
    }

private:
    const StepForm* readName()
    {
        std::optional<std::string> first = m_reader.word();
        if (!first)
            return nullptr;
        std::string name = *first;
        if (StepRegistry::isPrefix(name)) {
            std::optional<std::string> second = m_reader.word();
            if (!second) {
                m_reader.fail("'" + name + "' needs a second word, such as " + examples(name));
                return nullptr;
            }
            name += ' ' + *second;
        }
        const StepEntry* entry = StepRegistry::find(name);
        if (!entry)
            m_reader.fail("unknown step '" + name + "'");
        m_step.name = name;
        return entry ? &entry->form : nullptr;
    }

    static std::string examples(const std::string& prefix)
    {
        std::string text;
        for (const StepEntry& entry : StepRegistry::entries()) {
            if (entry.form.name.starts_with(prefix + ' '))
                text += (text.empty() ? "'" : ", '") + std::string(entry.form.name) + "'";
        }
        return text;
    }

    void readArguments(const StepForm& form)
    {
        for (const Parameter& parameter : form.parameters) {
            if (m_reader.failed())
                return;
            switch (parameter.kind) {
            case Kind::Json:
            case Kind::JsonOrAbsent:
                readJsonArgument(form, parameter);
                break;
            case Kind::Texts:
                while (auto word = m_reader.word())
                    m_step.arguments.push_back(std::move(*word));
                break;
            default:
                readWordArgument(form, parameter);
                break;
            }
        }
    }

    void readWordArgument(const StepForm& form, const Parameter& parameter)
    {
        std::optional<std::string> word = m_reader.word();
        if (!word) {
            if (parameter.kind != Kind::OptionalText)
                m_reader.fail(
                    "missing " + std::string(parameter.name) + "; the step is: " + form.usage());
            return;
        }
        if (auto wrong = checkWord(parameter, *word)) {
            m_reader.fail(*wrong);
            return;
        }
        m_step.arguments.push_back(std::move(*word));
    }

    void readJsonArgument(const StepForm& form, const Parameter& parameter)
    {
        std::string text = m_reader.restAsJson();
        if (text.empty()) {
            m_reader.fail(
                "missing " + std::string(parameter.name) + "; the step is: " + form.usage());
            return;
        }
        m_step.arguments.push_back(text);
        if (parameter.kind == Kind::JsonOrAbsent && text == "absent")
            return;
        auto value = readJson(parameter, text);
        if (auto* reason = std::get_if<std::string>(&value)) {
            m_reader.fail(*reason);
            return;
        }
        m_step.value = std::move(std::get<foundation::Value>(value));
    }

    LineReader m_reader;
    Step m_step;
};

} // namespace

ParsedScript ScriptParser::parse(std::string_view text)
{
    ParsedScript script;
    // A byte-order mark some editors write is not part of the first step.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos) {
            script.error = ScriptError { lineNumber, "the line holds a NUL character" };
            return script;
        }
        auto parsed = LineParser(line, lineNumber).parse();
        if (auto* reason = std::get_if<std::string>(&parsed)) {
            script.error = ScriptError { lineNumber, std::move(*reason) };
            return script;
        }
        if (auto& step = std::get<std::optional<Step>>(parsed))
            script.steps.push_back(std::move(*step));
    }
    return script;
}

} // namespace sim
