#include "foundation/SecretText.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace foundation {
namespace {

// Whether the bytes hold the text anywhere.
bool holds(std::string_view bytes, std::string_view text)
{
    return bytes.find(text) != std::string_view::npos;
}

std::string_view bytesOf(const std::byte* storage, std::size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(storage), size);
}

// A typed password must not stay in memory the text lets go of. A short text lives inside the
// object itself, so its storage can be looked at after the object is destroyed; a longer one's
// buffer stays the text's own after a clear or a shortening, so it can be looked at there.
TEST(SecretTextTest, WipesTheBytesItLetsGo)
{
    const std::string_view password = "hunter2"; // short: kept inside the object

    alignas(SecretText) std::byte storage[sizeof(SecretText)];
    auto* text = new (storage) SecretText(password);
    ASSERT_TRUE(holds(bytesOf(storage, sizeof storage), password));
    text->~SecretText();
    EXPECT_FALSE(holds(bytesOf(storage, sizeof storage), password)) << "destroyed";

    // Moved from: the short text is copied out, and the source keeps no copy.
    auto* source = new (storage) SecretText(password);
    SecretText moved(std::move(*source));
    EXPECT_EQ(moved.text(), password);
    EXPECT_FALSE(holds(bytesOf(storage, sizeof storage), password)) << "moved from";
    source->~SecretText();

    const std::string longPassword(64, 'p'); // long: in a buffer of its own
    SecretText secret(longPassword);
    const char* buffer = secret.text().data();
    secret.truncate(8);
    EXPECT_EQ(secret.text(), std::string(8, 'p'));
    EXPECT_EQ(std::count(buffer + 8, buffer + 64, 'p'), 0) << "shortened";
    secret.clear();
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(std::count(buffer, buffer + 64, 'p'), 0) << "cleared";

    secret.assign(longPassword);
    buffer = secret.text().data();
    secret.assign("other");
    EXPECT_EQ(secret.text(), "other");
    EXPECT_EQ(std::count(buffer, buffer + 64, 'p'), 0) << "replaced";
}

// Typing a key at a time grows the text: every character arrives, in order, whatever buffers
// it moves through.
TEST(SecretTextTest, GrowsAKeyAtATime)
{
    SecretText typed;
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        const std::string key(1, static_cast<char>('a' + i % 26));
        typed.append(key);
        expected += key;
    }
    EXPECT_EQ(typed.text(), expected);
    SecretText copy = typed;
    EXPECT_EQ(copy, typed);
}

} // namespace
} // namespace foundation
