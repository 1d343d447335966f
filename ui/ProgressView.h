#pragma once

// A horizontal progress bar.

#include "ui/View.h"

namespace ui {

// Looks of a progress bar, with the phone's numbering.
enum class ProgressViewStyle { Default = 0, Bar = 1 };

class ProgressView : public View {
public:
    static std::shared_ptr<ProgressView> create(
        ProgressViewStyle style = ProgressViewStyle::Default, gfx::Rect frame = {});

    explicit ProgressView(
        ProgressViewStyle style = ProgressViewStyle::Default, gfx::Rect frame = {});

    ProgressViewStyle style() const { return m_style; }
    void setStyle(ProgressViewStyle style);
    double progress() const { return m_progress; }
    // Clamped to 0..1.
    void setProgress(double progress);

    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    ProgressViewStyle m_style;
    double m_progress { 0 };
};

} // namespace ui
