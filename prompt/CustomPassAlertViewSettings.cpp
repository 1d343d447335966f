#include "prompt/CustomPassAlertViewSettings.h"

namespace kestrum {

std::shared_ptr<CustomPassAlertViewSettings> CustomPassAlertViewSettings::create(std::string title,
    std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
    std::vector<std::string> buttonTitles)
{
    return make<CustomPassAlertViewSettings>(
        std::move(title), std::move(message), std::move(delegate), std::move(buttonTitles));
}

CustomPassAlertViewSettings::CustomPassAlertViewSettings()
    : PasswordPromptView(className)
{
}

} // namespace kestrum
