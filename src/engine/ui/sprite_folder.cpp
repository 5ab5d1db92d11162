/*
 * Turns a resource folder into sprites by listing its files, keeping those with a known picture
 * extension, and decoding each into a texture that one sprite covers whole.
 */
#include "engine/ui/sprite_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"

namespace pe {

namespace {

bool IsPicture(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".webp";
}

}  // namespace

std::vector<SpritePtr> LoadAllSprites(std::string_view folder) {
    std::vector<SpritePtr> out;
    if (!Engine::Exists()) return out;
    // Tested before the loop, so a run without a decoder logs one line rather than one per
    // picture.
    if (!Texture::HasDecoder()) {
        Log::Warning("sprites: no picture decoder; folder \"" + std::string(folder) + "\" gives no sprites");
        return out;
    }
    for (const ResourceFile& f : Engine::Get().resources().ListFolder(folder)) {
        if (!IsPicture(f.path)) continue;
        TexturePtr tex = Texture::LoadFromFile(f.path);
        if (!tex) continue;  // LoadFromFile has said why
        tex->SetName(f.name);
        out.push_back(Sprite::Create(tex, f.name));
    }
    return out;
}

}  // namespace pe
