#pragma once

// Tiles and rows of the application pages on a fresh phone: Settings runs (so the tiles read
// the settings record there), the companion's icons are on the device (app() draws them), and
// a small stand-in page records what its tiles report.
//
//     launchSettings();
//     writeSettings({ { "Identifiers", Value::array({ lockEntry("com.apple.camera") }) } });
//     auto page = makePage(AppTilePage::Kind::LockApplications);
//     auto tile = makeTile(app("Camera", "com.apple.camera"), page);

#include "PaneTest.h"
#include "pane/widgets/AppTilePage.h"
#include "pane/widgets/AppsCustomView.h"
#include "pane/widgets/TilePageLoad.h"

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
    std::shared_ptr<RecordingPage> makePage(AppTilePage::Kind kind)
    {
        return std::make_shared<RecordingPage>(kind);
    }

    // A tile made alone reads the settings itself; one made in a page load answers from the
    // load's single read. Both must show the same.
    std::shared_ptr<AppsCustomView> makeTile(
        const Value& record, const std::shared_ptr<AppTilePage>& page, bool inPageLoad = false)
    {
        if (!inPageLoad)
            return AppsCustomView::initWithFrame({ 0, 0, 60, 80 }, record, page);
        kestrum::TilePageLoad load;
        return AppsCustomView::initWithFrame({ 0, 0, 60, 80 }, record, page, &load);
    }

    void postNotice(const device::NotificationName& name, const Value& object = {})
    {
        device::Process::current().notificationCenter().post(name, nullptr, object);
    }
};

} // namespace panetest
