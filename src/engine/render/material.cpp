/*
 * Keeps material properties in maps keyed by name, with the shader name deciding which ones are
 * declared. The constructor seeds opaque defaults, and setters accept any name. Colour reads check
 * the declaration first, while float reads go straight to the map.
 */
#include "engine/render/material.h"

#include <array>
#include <string_view>

namespace pe {

namespace {
// Applies to every shader name except "Unlit/Texture", unknown names included.
constexpr std::array<std::string_view, 9> kStandardProperties = {"_Color",    "_MainTex",  "_EmissionColor",
                                                                 "_SrcBlend", "_DstBlend", "_ZWrite",
                                                                 "_Cull",     "_Mode",     "_Glossiness"};
constexpr std::array<std::string_view, 5> kUnlitTextureProperties = {"_MainTex", "_SrcBlend", "_DstBlend",
                                                                     "_ZWrite", "_Cull"};
}  // namespace

Material::Material(std::string shader) : shader_(std::move(shader)) {
    // HasProperty reads shader_, so the initialiser list must have set it by now.
    if (HasProperty("_Color")) colors_["_Color"] = Color::white();
    if (HasProperty("_EmissionColor")) colors_["_EmissionColor"] = Color::black();
    floats_["_SrcBlend"] = static_cast<float>(BlendMode::One);
    floats_["_DstBlend"] = static_cast<float>(BlendMode::Zero);
    floats_["_ZWrite"] = 1;
    floats_["_Cull"] = 2;
    if (HasProperty("_Glossiness")) floats_["_Glossiness"] = 0.5f;
}

MaterialPtr Material::Create(const Color& color, std::string shader) {
    auto m = std::make_shared<Material>(std::move(shader));
    m->SetColor("_Color", color);
    return m;
}

bool Material::HasProperty(const std::string& property) const {
    if (shader_ == "Unlit/Texture") {
        for (auto p : kUnlitTextureProperties)
            if (p == property) return true;
        return false;
    }
    for (auto p : kStandardProperties)
        if (p == property) return true;
    return false;
}

void Material::SetColor(const std::string& property, const Color& c) {
    // An undeclared name is stored too, but GetColor still hides it: an "Unlit/Texture" material
    // given a "_Color" reads back (0, 0, 0, 0).
    colors_[property] = c;
}

Color Material::GetColor(const std::string& property) const {
    if (!HasProperty(property)) return Color::black().WithAlpha(0);
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::black().WithAlpha(0) : it->second;
}

void Material::SetFloat(const std::string& property, float v) {
    floats_[property] = v;
}

float Material::GetFloat(const std::string& property) const {
    // No HasProperty check here, so names outside the lists, such as "_MacroScale", can be read
    // back.
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::effectiveEmission() const {
    // Emission is added light, so black means no change.
    if (!IsKeywordEnabled("_EMISSION") || !HasProperty("_EmissionColor")) return Color::black();
    return GetColor("_EmissionColor");
}

}  // namespace pe
