/*
 * Checks a text's length against bounds that both count as acceptable; an empty text fails.
 */
#include "pane/model/PasswordLength.h"

#include "foundation/Value.h"

namespace kestrum {

bool PasswordLength::isAcceptable(const std::string& text)
{
    std::size_t length = foundation::Value(text).textLength();
    return length >= minimum && length <= maximum;
}

} // namespace kestrum
