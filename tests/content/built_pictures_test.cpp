// The pictures the build paints into the resources (the maps' floor tiles and
// the species pictures): each is the picture the game would paint itself, and
// the game draws the resources' file, painting only without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/desktop_link.h"
#include "content/scenes/maps.h"
#include "content/scenes/scenery_kit.h"
#include "content/ui/ui_art.h"
#include "engine/core/engine.h"
#include "engine/ui/png_encoder.h"
#include "engine/util/resources.h"

namespace pe::content {
namespace {

namespace fs = std::filesystem;
namespace art = ui_art;

// Reads the file straight from the build's output folder, past engine.resources(), so no overlay
// or fresh painting can stand in for it; callers check the result for null.
TexturePtr Built(const std::string& path) {
    return Texture::LoadFromFile(std::string(PRIMORDIAL_GENERATED_RESOURCES) + "/" + path);
}

/// A resources folder of its own holding grey pictures (77 in every channel).
class GreyPictures {
  public:
    // Only the name is made here, with the process id to keep test programs running at once apart;
    // Write creates the folders.
    GreyPictures() : root_(fs::temp_directory_path() / ("pe_pictures_" + std::to_string(::getpid()))) {}
    ~GreyPictures() { fs::remove_all(root_); }
    void Write(const std::string& path, int size) {
        const std::vector<uint8_t> grey(static_cast<size_t>(size) * size * 4, 77);
        const std::vector<uint8_t> png = EncodePng(size, size, grey.data());
        fs::create_directories((root_ / path).parent_path());
        // The unnamed stream closes at the end of this statement, so its buffer is flushed to the
        // file before anything loads it.
        std::ofstream(root_ / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::string root() const { return root_.string(); }
    // The same bytes Write encodes for this size. PNG is lossless, so a texture loaded from that
    // file must decode to exactly these.
    static std::vector<uint8_t> Pixels(int size) {
        return std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 77);
    }

  private:
    fs::path root_;
};

TEST(BuiltPictures, TheBuildsPicturesAreWhatTheGamePaints) {
    Engine engine;
    engine.SetImageDecoder(app::DecodePng);
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(FloorTiles().empty());
    for (const FloorTile& tile : FloorTiles()) {
        SCOPED_TRACE(tile.name);
        const TexturePtr built = Built(FloorTilePath(tile));
        ASSERT_NE(built, nullptr);
        const TexturePtr painted = scenery::PaintTexture(tile.size, tile.name, tile.paint);
        EXPECT_TRUE(built->pixels() == painted->pixels())
            << FloorTilePath(tile) << " is not what the game paints";
    }
    for (int level = 0; level < art::kSpeciesPictures; ++level) {
        SCOPED_TRACE("species " + std::to_string(level));
        const TexturePtr built = Built(art::SpeciesPicturePath(level));
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(built->pixels() == art::RenderSpeciesPicture(level))
            << art::SpeciesPicturePath(level) << " is not what the game renders";
    }
}

TEST(BuiltPictures, TheGameDrawsTheResourcesPictureAndPaintsWithoutOne) {
    const FloorTile& tile = FloorTiles().front();
    // The two must be different tiles: with a single one in the list the second Write would
    // replace the first picture.
    const FloorTile& other = FloorTiles().back();
    const int size = art::kSpeciesPictureSize;
    // Declared before the engine and so destroyed after it: the folder stays as long as the engine
    // does.
    GreyPictures files;
    files.Write(FloorTilePath(tile), tile.size);
    files.Write(FloorTilePath(other), other.size / 2);  // not the tile's size: not taken
    files.Write(art::SpeciesPicturePath(3), size);
    files.Write(art::SpeciesPicturePath(4), size / 2);  // nor this
    Engine engine;
    engine.SetImageDecoder(app::DecodePng);
    engine.resources().AddOverlayRoot(files.root());

    const TexturePtr drawn = FloorTileTexture(tile.name);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->name(), tile.name);
    // This check must come before pixels(), which decodes the picture and so would make it
    // realized.
    EXPECT_FALSE(drawn->realized());  // decoded when first drawn
    EXPECT_EQ(drawn->pixels(), GreyPictures::Pixels(tile.size));
    const TexturePtr painted = FloorTileTexture(other.name);
    ASSERT_NE(painted, nullptr);
    // The full width shows that the half-size file was passed over; the pixels are then compared
    // with a fresh painting.
    EXPECT_EQ(painted->width(), other.size);
    EXPECT_TRUE(painted->pixels() == scenery::PaintTexture(other.size, other.name, other.paint)->pixels());
    EXPECT_EQ(FloorTileTexture("no such tile"), nullptr);

    struct Case {
        int level;
        bool fromFile;
    } cases[] = {{3, true}, {4, false}, {5, false}};  // 5 has no file
    for (const Case& c : cases) {
        SCOPED_TRACE("species " + std::to_string(c.level));
        const TexturePtr t = art::SpeciesPictureTexture(c.level);
        // Level 4's file is half as wide, so taking it would already fail here. For the right
        // width, the pixels tell the grey file from the rendered picture.
        ASSERT_EQ(t->width(), size);
        if (c.fromFile)
            EXPECT_EQ(t->pixels(), GreyPictures::Pixels(size));
        else
            EXPECT_TRUE(t->pixels() == art::RenderSpeciesPicture(c.level));
    }
}

}  // namespace
}  // namespace pe::content
