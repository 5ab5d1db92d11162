// LanguageConfig: the fixed bilingual table of interface texts. Each row is
// { "1.0", Chinese, English }; rows are searched in order and the first match
// wins, so a text that occurs twice translates as its first row says.
#pragma once
#include <array>
#include <string_view>
#include <vector>

namespace pe {

class LanguageConfig {
  public:
    static constexpr int kRows = 155;
    static constexpr int kColumns = 3;
    using Row = std::array<std::string_view, kColumns>;

    /// Column 0 "1.0", column 1 the Chinese text, column 2 the English text.
    static const std::array<Row, kRows> languageArray;
    /// A further table of texts; empty.
    static const std::vector<std::string_view> arlarr;

    /// The row whose English text is `english`, or nullptr: lets interface code
    /// check that a text of its own has a translation.
    static const Row* FindEnglish(std::string_view english);
};

}  // namespace pe
