#pragma once

// The answer of an alert: the index of the button the owner chose, counted
// from 0. A dismissal without a button choice reaches no delegate method.

#include "ui/Forward.h"

namespace ui {

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;

    virtual void alertViewClickedButtonAtIndex(AlertView&, int /*buttonIndex*/) { }
};

} // namespace ui
