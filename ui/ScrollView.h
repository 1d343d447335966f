#pragma once

// A view whose content is larger than itself. The content offset is the
// origin of the bounds: scrolling moves the bounds over the content.

#include "ui/View.h"

namespace ui {

class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(gfx::Rect frame = {});

    explicit ScrollView(gfx::Rect frame = {});

    gfx::Size contentSize() const { return m_contentSize; }
    void setContentSize(gfx::Size size);
    gfx::Point contentOffset() const { return bounds().origin; }
    void setContentOffset(gfx::Point offset, bool animated = false);
    // Scrolls the least distance that brings the rectangle (content
    // coordinates) into view, without leaving the content.
    void scrollRectToVisible(gfx::Rect rect, bool animated = false);

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }

    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    gfx::Size m_contentSize;
    bool m_scrollEnabled { true };
    bool m_showsHorizontalIndicator { true };
    bool m_showsVerticalIndicator { true };
};

} // namespace ui
