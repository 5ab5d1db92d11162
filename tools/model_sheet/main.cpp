// Renders every creature into one PNG contact sheet: the player's species
// (labelled P0..P18), then the enemy species (E0..E22), each shown in the
// interface picture's three-quarter view above a view from the game's camera
// height, plus a row of the grey (locked) pictures.
//   model_sheet OUT.png [cell-size] [P3 E12 ...]   (labels given: only those, in a row)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/models/creatures.h"
#include "content/models/picture.h"

using namespace pe::content;

namespace {

// 3x5 glyphs for the labels, one row of bits per line.
const char* Glyph(char c) {
    // Each string holds five rows of three cells, read as g[r * 3 + col]. For '1', row 1 is "110",
    // so r = 1, col = 1 reads index 4 and lights the middle cell.
    switch (c) {
        case '0':
            return "111101101101111";
        case '1':
            return "010110010010111";
        case '2':
            return "111001111100111";
        case '3':
            return "111001111001111";
        case '4':
            return "101101111001001";
        case '5':
            return "111100111001111";
        case '6':
            return "111100111101111";
        case '7':
            return "111001001001001";
        case '8':
            return "111101111101111";
        case '9':
            return "111101111001111";
        case 'P':
            return "111101111100100";
        case 'E':
            return "111100111100111";
        case 'G':
            return "111100101101111";
        // Unknown characters get a blank of the full 15 cells, so Text can index it like the
        // others and still move on.
        default:
            return "000000000000000";
    }
}

// Draws opaque white text with (x, y) as its top left corner, turning each glyph cell into a
// square of `scale` pixels. At scale 2, "P12" is 10 pixels high and advances 24.
void Text(Image& img, int x, int y, const std::string& s, int scale) {
    for (char c : s) {
        const char* g = Glyph(c);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col)
                if (g[r * 3 + col] == '1')
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            const int px = x + col * scale + dx, py = y + r * scale + dy;
                            // Clipping is done per pixel, so a label may hang over an edge without
                            // writing outside the image.
                            if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
                            uint8_t* p = img.At(px, py);
                            p[0] = p[1] = p[2] = 255;
                            p[3] = 255;
                        }
        // Three columns plus one empty column as the gap between characters.
        x += 4 * scale;
    }
}

}  // namespace

// Returns 0 on success, 1 when the PNG cannot be written and 2 when the output name is absent.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: model_sheet OUT.png [cell-size]\n");
        return 2;
    }
    // Labels are read from the third argument on, so the size must be given whenever labels are.
    const int cell = argc > 2 ? std::atoi(argv[2]) : 150;
    const int cols = 10;
    // Rounds up to whole rows: 19 species in 10 columns give (19 + 9) / 10 = 2 rows, and 23 give
    // 3.
    const int playerRows = (kPlayerLevels + cols - 1) / cols, enemyRows = (kEnemySpecies + cols - 1) / cols;
    // Two square views plus 18 pixels for the label and spacing, which is 318 at the default size
    // of 150.
    const int cellH = cell * 2 + 18;
    const int greyH = cell / 2 + 14;
    // At the default size this is 1500 wide and 5 * 318 + 2 * 89 + 10 = 1778 high.
    Image sheet(cols * cell, (playerRows + enemyRows) * cellH + playerRows * greyH + 10);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            uint8_t* p = sheet.At(x, y);
            const float t = static_cast<float>(y) / sheet.height;
            p[0] = static_cast<uint8_t>(22 + 10 * t);
            p[1] = static_cast<uint8_t>(40 + 30 * t);
            p[2] = static_cast<uint8_t>(62 + 40 * t);
            p[3] = 255;
        }
    if (argc > 3) {
        // A row of chosen creatures, both views, for close looks.
        const int count = argc - 3;
        Image row(count * cell, cell * 2 + 18);
        for (auto& b : row.rgba) b = 40;
        pe::content::ViewSettings top;
        top.toCamera = pe::Vec3(-0.55f, 0.62f, -0.55f);
        for (int i = 0; i < count; ++i) {
            const std::string label = argv[3 + i];
            // Skips the letter and parses the rest, so "E12" gives 12. Any first letter other than
            // P selects an enemy.
            const int index = std::atoi(label.c_str() + 1);
            const CreatureModel m = label[0] == 'P' ? BuildPlayerModel(index) : BuildEnemyModel(index);
            Blit(row, RenderCreaturePicture(m, cell, false), i * cell, 14);
            Blit(row, RenderCreatureView(m, cell, cell, top), i * cell, 14 + cell);
            Text(row, i * cell + 4, 3, label, 2);
        }
        return WritePng(argv[1], row) ? 0 : 1;
    }
    pe::content::ViewSettings game;
    game.toCamera = pe::Vec3(-0.55f, 0.62f, -0.55f);  // above and behind, heading to the right
    int y0 = 0;
    // Places creatures left to right and then downwards from y0: number 12 lands in column 2 of
    // the second row. It then moves y0 past the rows used, so the order of the calls decides the
    // order of the blocks on the sheet.
    auto drawRow = [&](bool player, int count) {
        for (int i = 0; i < count; ++i) {
            const CreatureModel m = player ? BuildPlayerModel(i) : BuildEnemyModel(i);
            const int cx = (i % cols) * cell, cy = y0 + (i / cols) * cellH;
            Blit(sheet, RenderCreaturePicture(m, cell, false), cx, cy + 14);
            Blit(sheet, RenderCreatureView(m, cell, cell, game), cx, cy + 14 + cell);
            Text(sheet, cx + 4, cy + 3, std::string(player ? "P" : "E") + std::to_string(i), 2);
            std::printf("%s %2d %-28s %6zu triangles, %2zu bones\n", player ? "player" : "enemy ", i,
                        m.name.c_str(), m.mesh->triangleCount(), m.skeleton.bones.size());
        }
        y0 += ((count + cols - 1) / cols) * cellH;
    };
    drawRow(true, kPlayerLevels);
    // The models are built again because drawRow keeps none of them. The grey pictures are half
    // size, and the cell / 4 shift centres them in their column.
    for (int i = 0; i < kPlayerLevels; ++i) {
        const CreatureModel m = BuildPlayerModel(i);
        const int cx = (i % cols) * cell, cy = y0 + (i / cols) * greyH;
        Blit(sheet, RenderCreaturePicture(m, cell / 2, true), cx + cell / 4, cy + 12);
        Text(sheet, cx + 4, cy + 3, "G" + std::to_string(i), 2);
    }
    // These rows were drawn outside drawRow, so y0 has to be advanced by hand before the enemies
    // follow.
    y0 += playerRows * greyH;
    drawRow(false, kEnemySpecies);
    if (!WritePng(argv[1], sheet)) return 1;
    std::printf("wrote %s (%dx%d)\n", argv[1], sheet.width, sheet.height);
    return 0;
}
