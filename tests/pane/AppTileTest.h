#pragma once

// Tiles and rows of the application pages on a fresh phone: Settings runs (so the tiles read
// the settings record there), the companion's icons are on the device, and a small stand-in
// page records what its tiles report.
//
//     launchSettings();
//     writeSettings({ { "Identifiers", Value::array({ lockEntry("com.apple.camera") }) } });
//     auto page = makePage(AppTilePage::Kind::LockApplications);
//     auto tile = makeTile(app("Camera", "com.apple.camera"), page);

#include "PaneTest.h"
#include "gfx/Surface.h"
#include "pane/widgets/AppTilePage.h"
#include "pane/widgets/AppsCustomView.h"

#include <memory>
#include <string>
#include <vector>

namespace panetest {

using kestrum::AppsCustomView;
using kestrum::AppTilePage;

// A page that writes down each call of its tiles as "call AppName[ hidden|shown]".
class RecordingPage : public AppTilePage {
public:
    explicit RecordingPage(Kind kind)
        : m_kind(kind)
    {
    }

    Kind tilePageKind() const override { return m_kind; }
    void applicationsAlert(const Value& record) override
    {
        calls.push_back("applicationsAlert " + name(record));
    }
    void showError(const Value& record) override { calls.push_back("showError " + name(record)); }
    void buttonWasHitWithHidden(const Value& record, bool withHidden) override
    {
        calls.push_back(
            "buttonWasHitWithHidden " + name(record) + (withHidden ? " hidden" : " shown"));
    }
    void buttonWasHit(const Value& record) override
    {
        calls.push_back("buttonWasHit " + name(record));
    }

    std::vector<std::string> calls;

private:
    static std::string name(const Value& record) { return record.get("AppName").description(); }
    Kind m_kind;
};

class AppTileTest : public PaneTest {
protected:
    static constexpr const char* iconFolder = "/var/mobile/Library/Inventorian/Icons";

    // An application record as the companion writes it, with an icon drawn on the device.
    Value app(const std::string& name, const std::string& bundleID = {})
    {
        std::string iconPath = std::string(iconFolder) + "/" + name + ".png";
        writeIcon(iconPath, name);
        return Value::dict({ { "AppName", name },
            { "BundleID", bundleID.empty() ? "com.example." + name : bundleID },
            { "IsFolder", false }, { "IconPath", iconPath } });
    }

    std::shared_ptr<RecordingPage> makePage(AppTilePage::Kind kind)
    {
        return std::make_shared<RecordingPage>(kind);
    }

    std::shared_ptr<AppsCustomView> makeTile(
        const Value& record, const std::shared_ptr<AppTilePage>& page)
    {
        return AppsCustomView::initWithFrame({ 0, 0, 60, 80 }, record, page);
    }

    void postNotice(const device::NotificationName& name, const Value& object = {})
    {
        device::Process::current().notificationCenter().post(name, nullptr, object);
    }

    // A rounded square in a colour of the name's own with its first letter: an icon that
    // tells tiles apart in pictures.
    void writeIcon(const std::string& devicePath, const std::string& name)
    {
        if (fs().exists(devicePath))
            return;
        ASSERT_TRUE(fs().createDirectories(iconFolder));
        gfx::Surface surface({ 60, 60 });
        auto context = surface.context();
        unsigned spread = 0;
        for (unsigned char c : name)
            spread = spread * 31 + c;
        double hue = static_cast<double>(spread % 360) / 360.0;
        context.beginPath();
        context.addRoundedRect({ 4, 4, 52, 52 }, 11);
        context.setFillColor(gfx::Color::hsb(hue, 0.6, 0.85));
        context.fillPath();
        context.setFillColor(gfx::Color::white());
        context.drawText(name.substr(0, 1), { 4, 14, 52, 34 }, gfx::Font::boldSystem(28),
            gfx::TextAlignment::Center);
        auto host = fs().hostPath(devicePath);
        ASSERT_TRUE(host);
        ASSERT_TRUE(surface.writePng(*host));
    }
};

} // namespace panetest
