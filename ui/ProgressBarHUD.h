#pragma once

// A progress panel that also carries a step text and a progress bar, for slow work that can
// tell how far it is: the label and the bar are subviews of the panel at the frames given
// (in the panel's coordinates), the label centred, white on clear, the bar of the default
// style at 0. The panel's own text, spinner, done() and hide() are those of ProgressHUD.

#include "ui/ProgressHUD.h"

namespace ui {

class Label;
class ProgressView;

class ProgressBarHUD : public ProgressHUD {
public:
    static std::shared_ptr<ProgressBarHUD> create(
        gfx::Rect frame, gfx::Rect labelFrame, gfx::Rect barFrame);

    explicit ProgressBarHUD(gfx::Rect frame);

    const std::shared_ptr<Label>& label() const { return m_label; }
    const std::shared_ptr<ProgressView>& progressView() const { return m_progressView; }

private:
    std::shared_ptr<Label> m_label;
    std::shared_ptr<ProgressView> m_progressView;
};

} // namespace ui
