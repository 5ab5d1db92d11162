// The localisation objects every scene holds: the "LanguageManager" object
// (the first one lives for the rest of the run) and the translation of an
// interface branch on its first frame.
#pragma once

namespace pe {
class Object;
}

namespace pe::content {

/// Font face the manager gives to translated texts (Chinese and Latin).
inline constexpr const char* kInterfaceFont = "WenQuanYi Micro Hei";

/// Makes the "LanguageManager" object in the scene being built, unless a live one exists.
void EnsureLanguageManager();
/// Translates the branch under `root` (texts, pictures, buttons) on its first frame.
void TranslateBranch(Object* root);

}  // namespace pe::content
