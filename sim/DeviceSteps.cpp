#include "sim/DeviceSteps.h"

#include "contracts/OutsideComponents.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "foundation/Json.h"
#include "sim/Step.h"
#include "store/SettingsFile.h"
#include "store/SettingsPassphrase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

namespace sim {

namespace {

constexpr std::array handledSteps {
    "device model",
    "device version",
    "set-setting",
    "expect setting",
    "touch",
    "expect file",
    "expect no-file",
    "install",
    "uninstall",
    "wait",
    "expect posted",
    "expect not-posted",
    "clear posted",
    "expect log",
};

// The settings file as the pane of the device's system version keeps it: the earlier
// editions (before 6) keep a plain property list, the current one an encrypted archive.
kestrum::SettingsFile settingsFileOf(device::Device& device)
{
    const std::string& version = device.config().systemVersion;
    int major = 0;
    std::from_chars(version.data(), version.data() + version.size(), major);
    auto format = major != 0 && major < 6 ? kestrum::SettingsFormat::PlainPropertyList
                                          : kestrum::SettingsFormat::EncryptedArchive;
    return kestrum::SettingsFile(device.fileSystem(), std::string(kestrum::paths::settingsFile),
        kestrum::SettingsCodec(format, kestrum::settingsPassphrase(device)));
}

std::string asJson(const foundation::Value& value)
{
    return foundation::toJson(value).dump();
}

std::string listing(
    const std::vector<std::string>& items, std::string_view empty, std::string_view separator)
{
    if (items.empty())
        return std::string(empty);
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : std::string(separator)) + item;
    return text;
}

} // namespace

bool DeviceSteps::handles(std::string_view name)
{
    return std::find(handledSteps.begin(), handledSteps.end(), name) != handledSteps.end();
}

StepResult DeviceSteps::play(const Step& step)
{
    const std::string& name = step.name;
    if (name == "device model" || name == "device version")
        return configure(step);
    if (name == "set-setting")
        return setSetting(step);
    if (name == "expect setting")
        return expectSetting(step);
    if (name == "touch")
        return touch(step);
    if (name == "expect file" || name == "expect no-file")
        return expectFile(step, name == "expect file");
    if (name == "install" || name == "uninstall")
        return changeComponent(step, name == "install");
    if (name == "wait")
        return wait(step);
    if (name == "expect posted" || name == "expect not-posted")
        return expectPosted(step, name == "expect posted");
    if (name == "clear posted")
        return clearPosted();
    if (name == "expect log")
        return expectLog(step);
    return StepResult::scriptError("'" + name + "' is not a device step");
}

StepResult DeviceSteps::configure(const Step& step)
{
    // Applications read the configuration as they start, so it is fixed from the first launch.
    if (!m_device.processes().empty())
        return StepResult::scriptError("'" + step.name + "' must come before any launch");
    if (step.name == "device model")
        m_device.config().model = step.argument(0);
    else
        m_device.config().systemVersion = step.argument(0);
    return StepResult::done();
}

StepResult DeviceSteps::setSetting(const Step& step)
{
    const std::string& key = step.argument(0);
    kestrum::SettingsFile file = settingsFileOf(m_device);
    switch (file.merge(foundation::Dictionary { { key, *step.value } })) {
    case kestrum::SettingsWrite::Written:
    case kestrum::SettingsWrite::NothingToWrite:
        return StepResult::done();
    case kestrum::SettingsWrite::Refused:
        return StepResult::failed("the settings file holds no readable record ("
            + file.read().problem + "); it was left as it is");
    case kestrum::SettingsWrite::Failed:
        break;
    }
    return StepResult::failed(
        "the settings record could not be written with " + key + " = " + step.argument(1));
}

StepResult DeviceSteps::expectSetting(const Step& step)
{
    const std::string& key = step.argument(0);
    kestrum::SettingsFile::Contents contents = settingsFileOf(m_device).read();
    if (contents.state == kestrum::SettingsFile::Contents::State::Unreadable)
        return StepResult::failed("the settings file cannot be read: " + contents.problem);

    const foundation::Value record(contents.record);
    const foundation::Value* stored = record.find(key);
    std::string found = stored ? asJson(*stored) : "absent";
    bool holds = step.value
        ? stored && foundation::toJson(*stored) == foundation::toJson(*step.value)
        : stored == nullptr;
    if (holds)
        return StepResult::done();
    std::string context = contents.present() ? "settings record: " + asJson(record)
                                             : std::string("there is no settings file");
    return StepResult::failed("setting " + key, step.argument(1), found, context);
}

StepResult DeviceSteps::touch(const Step& step)
{
    const std::string& path = step.argument(0);
    if (!m_device.fileSystem().hostPath(path))
        return StepResult::scriptError(path + " lies outside the device");
    if (!m_device.fileSystem().createEmptyFile(path))
        return StepResult::failed("cannot create " + path + " on the device");
    return StepResult::done();
}

StepResult DeviceSteps::expectFile(const Step& step, bool present)
{
    const std::string& path = step.argument(0);
    device::FileSystem& files = m_device.fileSystem();
    if (!files.hostPath(path))
        return StepResult::scriptError(path + " lies outside the device");
    bool exists = files.exists(path);
    if (exists == present)
        return StepResult::done();

    std::string folder = path.substr(0, std::max<std::size_t>(path.find_last_of('/'), 1));
    std::string context;
    if (auto names = files.listDirectory(folder))
        context = "in " + folder + ": " + listing(*names, "(empty)", ", ");
    return StepResult::failed(
        "file " + path, present ? "present" : "absent", exists ? "present" : "absent", context);
}

StepResult DeviceSteps::changeComponent(const Step& step, bool install)
{
    using Component = kestrum::OutsideComponents::Component;
    Component component
        = step.argument(0) == "lite" ? Component::LiteEdition : Component::Companion;
    bool done = install ? kestrum::OutsideComponents::install(m_device.fileSystem(), component)
                        : kestrum::OutsideComponents::uninstall(m_device.fileSystem(), component);
    if (!done)
        return StepResult::failed("cannot " + step.name + " the " + step.argument(0));
    return StepResult::done();
}

StepResult DeviceSteps::wait(const Step& step)
{
    m_device.advance(step.number(0));
    return StepResult::done();
}

StepResult DeviceSteps::expectPosted(const Step& step, bool posted)
{
    device::DarwinNotificationCenter& center = m_device.darwinCenter();
    std::vector<std::string> names;
    for (const device::PostRecord& post : center.posts())
        names.push_back(post.name);
    // The device's log of posts holds what was posted since the last look.
    if (posted)
        center.clearPosts();

    bool found = std::find(names.begin(), names.end(), step.argument(0)) != names.end();
    if (found == posted)
        return StepResult::done();
    return StepResult::failed("Darwin notification " + step.argument(0),
        posted ? "posted" : "not posted", found ? "posted" : "not posted",
        "posted since the last check: " + listing(names, "(nothing)", ", "));
}

StepResult DeviceSteps::clearPosted()
{
    m_device.darwinCenter().clearPosts();
    return StepResult::done();
}

StepResult DeviceSteps::expectLog(const Step& step)
{
    const auto& lines = m_device.logLines();
    if (std::find(lines.begin(), lines.end(), step.argument(0)) != lines.end())
        return StepResult::done();
    return StepResult::failed("log line", step.argument(0), "no such line",
        "device log:\n" + listing(lines, "(empty)", "\n"));
}

} // namespace sim
