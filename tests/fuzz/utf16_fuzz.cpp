// Fuzz target: the UTF-8 / UTF-16 conversions of the Java bridge. Any input
// converts without a crash, and well-formed text survives the round trip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = host::Utf8ToUtf16(bytes);
    const std::string back = host::Utf16ToUtf8(wide);
    // What came back is well formed: converting it again changes nothing.
    if (host::Utf16ToUtf8(host::Utf8ToUtf16(back)) != back) __builtin_trap();

    // The same bytes read as UTF-16 code units (lone surrogates included).
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const std::string narrow = host::Utf16ToUtf8(units);
    if (host::Utf16ToUtf8(host::Utf8ToUtf16(narrow)) != narrow) __builtin_trap();
    return 0;
}
