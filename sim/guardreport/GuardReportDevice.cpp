#include "sim/guardreport/GuardReportDevice.h"

#include "apps/HomeScreenApp.h"
#include "device/Device.h"
#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"
#include "sim/TemporaryFolder.h"
#include "sim/steps/DeviceSettingsFile.h"
#include "store/SettingsKeys.h"

#include <system_error>

namespace sim {

namespace {

constexpr const char* phoneFolder = "phone";
// How long a person looks at the screen between two steps, in device seconds.
constexpr const char* pause = "wait 0.5";

} // namespace

foundation::Result<std::unique_ptr<GuardReportDevice>> GuardReportDevice::copyOf(
    const std::filesystem::path& source, const Options& options)
{
    auto folder = TemporaryFolder::make("kestrum-guard-report");
    if (!folder)
        return folder.error();
    const std::filesystem::path root = rootIn(**folder);
    std::error_code error;
    std::filesystem::copy(source, root,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
        error);
    if (error)
        return foundation::Error { "cannot copy " + source.string() + ": " + error.message() };

    DeviceSession::Options sessionOptions;
    sessionOptions.root = root;
    sessionOptions.passphrase = options.passphrase;
    sessionOptions.echoLog = false;
    auto session = DeviceSession::open(sessionOptions);
    if (!session)
        return session.error();
    return std::make_unique<GuardReportDevice>(*folder, *session, options.shotsFolder);
}

GuardReportDevice::GuardReportDevice(std::shared_ptr<TemporaryFolder> folder,
    std::shared_ptr<DeviceSession> session, std::optional<std::filesystem::path> shotsFolder)
    : m_folder(std::move(folder))
    , m_session(std::move(session))
{
    m_runner = std::make_unique<ScenarioRunner>(m_session->device(),
        ScenarioRunner::Options { "guard-report", std::move(shotsFolder), false }, m_output,
        m_output);
}

GuardReportDevice::~GuardReportDevice()
{
    m_runner.reset();
    m_session.reset();
}

device::Device& GuardReportDevice::device()
{
    return m_session->device();
}

std::filesystem::path GuardReportDevice::rootIn(const TemporaryFolder& folder)
{
    return folder.path() / phoneFolder;
}

bool GuardReportDevice::play(const std::string& line)
{
    m_output.str({});
    return m_runner->playText(line) == ScenarioRunner::Outcome::Passed;
}

bool GuardReportDevice::act(const std::string& line)
{
    return play(line) && play(pause);
}

std::string GuardReportDevice::failure() const
{
    const StepResult& failed = m_runner->lastFailure();
    std::string text = failed.reason;
    if (!failed.found.empty())
        text += (text.empty() ? "" : ": ") + failed.found;
    return text;
}

bool GuardReportDevice::start()
{
    if (!play(std::string("launch ") + apps::HomeScreenApp::bundleIdentifier) || !play(pause))
        return false;
    if (auto notice = GuardReportScreen::notice(device())) {
        m_startNotice = notice->title;
        return play("tap " + quoted(notice->cancelTitle)) && play(pause);
    }
    return true;
}

bool GuardReportDevice::answer(const GuardPrompt& prompt, const std::string& password)
{
    if (!play("type " + quoted(password)))
        return false;
    // In typing mode the prompt goes as the last character is typed; else it has a button that
    // sends what was typed.
    if (GuardReportScreen::prompt(device()) && !prompt.confirmTitle.empty()
        && !play("tap " + quoted(prompt.confirmTitle)))
        return false;
    // A refused password leaves a question up again, or a notice ("Wrong Password!").
    return play(pause) && play("expect no-alert");
}

std::string GuardReportDevice::passwordFor(std::string_view bundleIdentifier)
{
    const foundation::Value record(DeviceSettingsFile::of(device()).read().record);
    // get() answers a copy: keep it while its entries are walked.
    const foundation::Value identifiers = record.get(kestrum::SettingsKey::Identifiers);
    if (const foundation::Array* entries = identifiers.asArray()) {
        for (const foundation::Value& entry : *entries) {
            if (entry.get(kestrum::LockEntryKey::BundleID).description() == bundleIdentifier)
                return entry.get(kestrum::LockEntryKey::Password).description();
        }
    }
    const foundation::Value* main = record.find(kestrum::SettingsKey::UniversalPassword);
    return main ? main->description() : std::string();
}

std::shared_ptr<TemporaryFolder> GuardReportDevice::close()
{
    m_runner.reset();
    m_session.reset();
    return std::move(m_folder);
}

std::string GuardReportDevice::quoted(std::string_view text)
{
    std::string word = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            word += "\\\"";
            break;
        case '\\':
            word += "\\\\";
            break;
        case '\n':
            word += "\\n";
            break;
        case '\t':
            word += "\\t";
            break;
        default:
            word += c;
        }
    }
    return word + "\"";
}

} // namespace sim
