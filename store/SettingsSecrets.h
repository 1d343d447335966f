#pragma once

// The secrets of a settings record: the main password, the safety word, the custom passwords
// and the password of every lock entry. Outputs that are not about these values (failure
// messages, summaries of a record) show a record or a value through masked(), so that no secret
// reaches a log, a terminal or a report.

#include "foundation/Value.h"

#include <string_view>

namespace kestrum {

class SettingsSecrets {
public:
    // What a masked secret shows instead, whatever its length.
    static constexpr char mask[] = "\u2022\u2022\u2022\u2022";

    // The value stored under the key, with every secret in it replaced by the mask: a secret
    // key's texts (in an array too) and the Password field of each lock entry.
    static foundation::Value masked(std::string_view key, const foundation::Value& value);
    // The record with every secret replaced by the mask.
    static foundation::Dictionary masked(const foundation::Dictionary& record);
};

} // namespace kestrum
