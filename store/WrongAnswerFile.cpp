#include "store/WrongAnswerFile.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "foundation/PropertyList.h"

namespace kestrum {

namespace {

constexpr const char* wrongInARowKey = "WrongAnswers";
constexpr const char* refusedUntilKey = "RefusedUntil";

} // namespace

WrongAnswerFile::WrongAnswerFile(device::Device& device)
    : m_device(device)
{
}

WrongAnswerFile WrongAnswerFile::ofCurrentProcess()
{
    return WrongAnswerFile(device::Process::current().device());
}

WrongAnswerLimit::Count WrongAnswerFile::read() const
{
    auto file = m_device.fileSystem().readFile(paths::wrongAnswersFile);
    if (file.status != device::FileSystem::ReadResult::Status::Ok)
        return {};
    auto record = foundation::readPropertyList(file.bytes, foundation::Value::Type::Dictionary);
    if (!record)
        return {};
    WrongAnswerLimit::Count count;
    if (const auto* wrong = record->find(wrongInARowKey)) {
        if (auto number = wrong->asInteger(); number && *number > 0)
            count.wrongInARow = static_cast<int>(std::min<std::int64_t>(*number, 1'000'000));
    }
    if (const auto* until = record->find(refusedUntilKey)) {
        if (auto time = until->asReal())
            count.refusedUntil = *time;
        else if (auto whole = until->asInteger())
            count.refusedUntil = static_cast<double>(*whole);
    }
    return count;
}

std::optional<double> WrongAnswerFile::waitLeft() const
{
    return WrongAnswerLimit::waitLeft(read(), m_device.now());
}

std::string WrongAnswerFile::messageOr(std::string usual) const
{
    auto wait = waitLeft();
    return wait ? WrongAnswerLimit::waitText(*wait) : std::move(usual);
}

WrongAnswerFile::Verdict WrongAnswerFile::judge(const std::function<bool()>& isRight)
{
    if (waitLeft())
        return Verdict::Refused;
    if (isRight()) {
        recordRightAnswer();
        return Verdict::Right;
    }
    recordWrongAnswer();
    return Verdict::Wrong;
}

void WrongAnswerFile::recordWrongAnswer()
{
    auto count = WrongAnswerLimit::afterWrongAnswer(read(), m_device.now());
    foundation::Value record = foundation::Dictionary {
        { wrongInARowKey, count.wrongInARow },
        { refusedUntilKey, count.refusedUntil },
    };
    if (auto bytes = foundation::writePropertyList(record, foundation::Format::Xml))
        (void)m_device.fileSystem().writeFileAtomically(paths::wrongAnswersFile, *bytes);
}

void WrongAnswerFile::recordRightAnswer()
{
    m_device.fileSystem().removeFile(paths::wrongAnswersFile);
}

} // namespace kestrum
