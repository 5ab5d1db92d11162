// The maps' floor tiles that the build paints into the resources: each is the
// picture the game would paint itself, and the game draws the resources' file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/desktop_link.h"
#include "content/scenes/maps.h"
#include "content/scenes/scenery_kit.h"
#include "engine/core/engine.h"
#include "engine/ui/png_encoder.h"
#include "engine/util/resources.h"

namespace pe::content {
namespace {

// Loads each tile's file from the build's output folder and compares its pixels with a fresh
// painting made from the same size, name and paint function. The second test goes through the
// engine's resources instead, where an overlay folder of flat grey pictures makes it visible
// whether a file or a painting was used.
TEST(FloorTiles, TheBuildsPicturesAreWhatTheGamePaints) {
    Engine engine;
    engine.SetImageDecoder(app::DecodePng);
    ASSERT_FALSE(FloorTiles().empty());
    for (const FloorTile& tile : FloorTiles()) {
        SCOPED_TRACE(tile.name);
        const TexturePtr built =
            Texture::LoadFromFile(std::string(PRIMORDIAL_GENERATED_RESOURCES) + "/" + FloorTilePath(tile));
        ASSERT_NE(built, nullptr);
        const TexturePtr painted = scenery::PaintTexture(tile.size, tile.name, tile.paint);
        EXPECT_TRUE(built->pixels() == painted->pixels())
            << FloorTilePath(tile) << " is not what the game paints";
    }
}

TEST(FloorTiles, TheGameDrawsTheResourcesPictureAndPaintsWithoutOne) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("pe_floors_" + std::to_string(::getpid()));
    const FloorTile& tile = FloorTiles().front();
    const FloorTile& other = FloorTiles().back();
    // Writes a grey square at the tile's own resource path. The side is passed separately, so a
    // file can be given a size that does not fit its tile.
    auto write = [&](const FloorTile& t, int size) {
        const std::vector<uint8_t> grey(static_cast<size_t>(size) * size * 4, 77);
        const std::vector<uint8_t> png = EncodePng(size, size, grey.data());
        fs::create_directories((root / FloorTilePath(t)).parent_path());
        std::ofstream(root / FloorTilePath(t), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    };
    write(tile, tile.size);
    write(other, other.size / 2);  // not the tile's size: not taken
    Engine engine;
    engine.SetImageDecoder(app::DecodePng);
    engine.resources().AddOverlayRoot(root.string());

    const TexturePtr drawn = FloorTileTexture(tile.name);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->name(), tile.name);
    // Asked before pixels(), since that call decodes the picture.
    EXPECT_FALSE(drawn->realized());  // decoded when first drawn
    EXPECT_EQ(drawn->pixels(), std::vector<uint8_t>(static_cast<size_t>(tile.size) * tile.size * 4, 77));

    const TexturePtr painted = FloorTileTexture(other.name);
    ASSERT_NE(painted, nullptr);
    // A width of other.size rules out the file, which has half that side.
    EXPECT_EQ(painted->width(), other.size);
    EXPECT_TRUE(painted->pixels() == scenery::PaintTexture(other.size, other.name, other.paint)->pixels());

    EXPECT_EQ(FloorTileTexture("no such tile"), nullptr);
    // The folder goes last: the drawn tile's file was not decoded until pixels() was called above.
    fs::remove_all(root);
}

}  // namespace
}  // namespace pe::content
