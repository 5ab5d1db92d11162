// Text conversion for Java strings: round trips and malformed input.
#include <gtest/gtest.h>

#include "host/utf16.h"

namespace {

TEST(Utf16, RoundTripsEveryPlane) {
    for (const std::string& s : std::vector<std::string>{
             "", "plain ascii", "成功获得奖励", "cell 🦠 and 𝄞", std::string("nul\0inside", 10)}) {
        EXPECT_EQ(host::Utf16ToUtf8(host::Utf8ToUtf16(s)), s);
    }
    EXPECT_EQ(host::Utf8ToUtf16("🦠"), (std::u16string{char16_t(0xD83E), char16_t(0xDDA0)}));
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    const std::u16string r(1, char16_t(0xFFFD));
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a" + r + u"b"},  // a byte that starts nothing
        {"\xE6\x88", r},    // truncated at the end
        {"\xE6\x88"
         "x",
         r + u"x"},               // truncated before a new character
        {"\xC0\xAF", r},          // overlong '/'
        {"\xED\xA0\x80", r},      // an encoded surrogate
        {"\xF4\x90\x80\x80", r},  // beyond U+10FFFF
    };
    for (auto& c : cases) EXPECT_EQ(host::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(host::Utf16ToUtf8(std::u16string{char16_t(0xD800), u'x'}), "\xEF\xBF\xBDx");  // lone surrogate
}

}  // namespace
