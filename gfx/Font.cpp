#include "gfx/Font.h"

#include "gfx/TextLayout.h"

namespace gfx {

double Font::lineHeight() const
{
    return TextLayout::lineHeight(*this);
}

} // namespace gfx
