/*
 * Keeps one current banner and a timer that clears it.
 */
#include "apps/SBBannerController.h"

#include "apps/SpringBoardClasses.h"
#include "device/Process.h"

namespace apps {

SBBannerController::SBBannerController(device::Process& process)
    : m_process(process)
{
}

SBBannerController& SBBannerController::shared()
{
    return homeScreenObject<SBBannerController>("the notification banners");
}

void SBBannerController::show(Banner banner)
{
    m_current = std::move(banner);
    // The earlier banner's timer must go, or it would end the new one early: a banner shown at 3
    // seconds lasts until 8, not 5.
    m_end.invalidate();
    m_end = m_process.runLoop().performAfter(shownSeconds, [this] { m_current.reset(); });
}

void SBBannerController::dismiss()
{
    m_end.invalidate();
    m_current.reset();
}

} // namespace apps
