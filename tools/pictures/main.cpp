// Paints into the build's resources the pictures the game would otherwise
// paint itself the first time it draws them:
//   pictures OUTDIR
// the maps' floor tiles (about a tenth of a second of noise for a map's
// floor) and the species pictures rendered from the creature models (ten
// milliseconds each, ten of them at once when the species tree opens). Each
// goes to OUTDIR/<its path among the resources>.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/scenes/maps.h"
#include "content/scenes/scenery_kit.h"
#include "content/ui/ui_art.h"
#include "engine/ui/png_encoder.h"

namespace {

bool Write(const std::filesystem::path& path, int size, const uint8_t* rgba) {
    const std::vector<uint8_t> png = pe::EncodePng(size, size, rgba);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (out) return true;
    std::fprintf(stderr, "pictures: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictures OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const pe::content::FloorTile& tile : pe::content::FloorTiles()) {
        const pe::TexturePtr t = pe::content::scenery::PaintTexture(tile.size, tile.name, tile.paint);
        if (!Write(out / pe::content::FloorTilePath(tile), tile.size, t->pixels().data())) return 1;
    }
    namespace art = pe::content::ui_art;
    for (int level = 0; level < art::kSpeciesPictures; ++level)
        if (!Write(out / art::SpeciesPicturePath(level), art::kSpeciesPictureSize,
                   art::RenderSpeciesPicture(level).data()))
            return 1;
    return 0;
}
