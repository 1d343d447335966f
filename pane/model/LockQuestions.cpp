/*
 * Looks names up in the header's warning lists by exact, case-sensitive comparison, so "Phone" is
 * warned about and "phone" is not.
 */
#include "pane/model/LockQuestions.h"

#include <algorithm>

namespace kestrum {

bool LockQuestions::isWarningName(std::string_view name)
{
    return std::find(warningAppNames.begin(), warningAppNames.end(), name) != warningAppNames.end();
}

bool LockQuestions::isEarlierWarningName(std::string_view name)
{
    return std::find(earlierWarningAppNames.begin(), earlierWarningAppNames.end(), name)
        != earlierWarningAppNames.end();
}

} // namespace kestrum
