#include "sim/serve/ActionRecorder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sim {

void ActionRecorder::start(double now, std::vector<std::string> opening)
{
    m_recording = true;
    m_lines = std::move(opening);
    m_start = now;
    m_writtenMilliseconds = 0;
    m_stoppedAt.reset();
    m_typing.reset();
}

void ActionRecorder::stop(double now)
{
    if (!m_recording)
        return;
    m_recording = false;
    m_stoppedAt = now;
}

bool ActionRecorder::resume()
{
    if (m_recording || !m_stoppedAt)
        return false;
    m_recording = true;
    m_stoppedAt.reset();
    m_typing.reset();
    return true;
}

void ActionRecorder::add(const std::string& line, double began)
{
    if (!m_recording)
        return;
    writeWaitUntil(began);
    m_lines.push_back(line);
    m_typing.reset();
}

void ActionRecorder::addTyping(const std::string& text, double began)
{
    if (!m_recording)
        return;
    if (m_typing) {
        // The keys of one word go into one line; the time between them is waited after it.
        *m_typing += text;
        m_lines.back() = "type " + quoted(*m_typing);
    } else {
        writeWaitUntil(began);
        m_typing = text;
        m_lines.push_back("type " + quoted(text));
    }
}

std::string ActionRecorder::script(double now) const
{
    std::string text;
    for (const std::string& line : m_lines)
        text += line + '\n';
    if (long long wait = pendingWait(m_stoppedAt.value_or(now)); wait > 0)
        text += waitLine(wait) + '\n';
    return text;
}

std::string ActionRecorder::quoted(std::string_view text)
{
    std::string word = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            word += '\\';
        word += c;
    }
    return word + '"';
}

std::string ActionRecorder::word(std::string_view text)
{
    bool bare = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
    return bare ? std::string(text) : quoted(text);
}

long long ActionRecorder::pendingWait(double time) const
{
    long long total = std::llround((time - m_start) * 1000);
    return std::max(0LL, total - m_writtenMilliseconds);
}

void ActionRecorder::writeWaitUntil(double time)
{
    long long wait = pendingWait(time);
    if (wait <= 0)
        return;
    m_lines.push_back(waitLine(wait));
    m_writtenMilliseconds += wait;
    m_typing.reset();
}

std::string ActionRecorder::waitLine(long long milliseconds)
{
    std::string seconds = std::to_string(milliseconds / 1000);
    if (long long rest = milliseconds % 1000; rest != 0) {
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        seconds += "." + fraction;
    }
    return "wait " + seconds;
}

} // namespace sim
