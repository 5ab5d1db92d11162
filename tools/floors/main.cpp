// Paints the maps' floor tiles into the build's resources:
//   floors OUTDIR
// Each tile goes to OUTDIR/<its path>, where the game reads it instead of
// painting it when it is first drawn (about a tenth of a second of noise for
// a map's floor).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/scenes/maps.h"
#include "content/scenes/scenery_kit.h"
#include "engine/ui/png_encoder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floors OUTDIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (const pe::content::FloorTile& tile : pe::content::FloorTiles()) {
        const pe::TexturePtr t = pe::content::scenery::PaintTexture(tile.size, tile.name, tile.paint);
        const std::vector<uint8_t> png = pe::EncodePng(t->width(), t->height(), t->pixels().data());
        const fs::path path = fs::path(argv[1]) / pe::content::FloorTilePath(tile);
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "floors: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
