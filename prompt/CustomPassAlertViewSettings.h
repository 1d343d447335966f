#pragma once

// The password prompt view as the settings pane shows it, under the runtime class name its
// bundle brings (the bundle registers the name when Settings loads it).

#include "prompt/PasswordPromptView.h"

namespace kestrum {

class CustomPassAlertViewSettings : public PasswordPromptView {
public:
    static constexpr const char* className = "CustomPassAlertViewSettings";

    // Buttons in the order given, the first at index 0.
    static std::shared_ptr<CustomPassAlertViewSettings> create(std::string title,
        std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
        std::vector<std::string> buttonTitles);

    CustomPassAlertViewSettings();
};

} // namespace kestrum
