#pragma once

// The black surround of a prompt: it covers the whole screen around its superview (the prompt's
// box), wherever the box stands, and leaves the box's own rectangle clear, so the box's drawing,
// its outline among it, shows over the black instead of under it.
//
// Add it as the box's first subview: the box's texts, field and buttons stay in front of it.
// Its frame reaches one screen beyond the box on every side, which covers the screen for any
// position of the box on it, also after the box moves; the clear rectangle follows the box's
// bounds at every drawing. It takes no touches.

#include "ui/View.h"

#include <memory>

namespace kestrum {

class PromptSurround : public ui::View {
public:
    static std::shared_ptr<PromptSurround> create();

    PromptSurround();

    // The box's rectangle in the surround's coordinates, which it leaves clear; the whole
    // surround when it has no superview.
    gfx::Rect boxRect() const;

    void drawRect(gfx::Context& context, gfx::Rect rect) override;
};

} // namespace kestrum
