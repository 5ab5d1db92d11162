// UTF-8 to UTF-16 and back, as Java strings hold text. Malformed input
// (bad bytes, overlong forms, lone surrogates) becomes U+FFFD.
#pragma once
#include <string>

namespace host {

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace host
