// The creature models by species: which creature each player level and enemy
// species is, its spine, its tint, and the player's brighter dress.
#include "content/models/creatures.h"

#include <algorithm>
#include <cmath>

#include "content/models/creature_parts.h"

namespace pe::content {

namespace {

using namespace creature_parts;

// Ties the tables and the switches below together: a new creature needs a value here plus a case
// in KindName, BuildKind and TintOf. SpineFor gives it five bones unless it gets a case there too.
enum class Kind {
    Pellet,
    CellOne,
    SpiderCell,
    ThreeEyed,
    Gourd,
    FatCell,
    HalfFish,
    SnailCell,
    ShrimpCell,
    TadpoleCell,
    SeaScorpion,
    Squid,
    Shrimp,
    Sardine,
    Clownfish,
    Tropical,
    Lionfish,
    Tuna,
    Swordfish,
    Manta,
    Shark,
    Orca,
    Whale,
    Puffer,
};

// The index is the species number, so the order is fixed by whoever passes that number in. A list
// shorter than kEnemySpecies still compiles and fills the rest with Pellet, the enum's zero value.
constexpr Kind kEnemyKinds[kEnemySpecies] = {
    Kind::Pellet,   Kind::CellOne,   Kind::SpiderCell, Kind::ThreeEyed,   Kind::Gourd,  Kind::FatCell,
    Kind::HalfFish, Kind::SnailCell, Kind::ShrimpCell, Kind::SeaScorpion, Kind::Squid,  Kind::Shrimp,
    Kind::Sardine,  Kind::Clownfish, Kind::Tropical,   Kind::Lionfish,    Kind::Tuna,   Kind::Swordfish,
    Kind::Manta,    Kind::Shark,     Kind::Orca,       Kind::Whale,       Kind::Puffer,
};

// The player at level L is the size of the species the enemies' size tags call
// its equal there: the cells up to the sea scorpion, then the fish up to the whale.
constexpr Kind kPlayerKinds[kPlayerLevels] = {
    Kind::CellOne,   Kind::SpiderCell, Kind::ThreeEyed,  Kind::Gourd,       Kind::FatCell,
    Kind::HalfFish,  Kind::SnailCell,  Kind::ShrimpCell, Kind::SeaScorpion, Kind::Sardine,
    Kind::Clownfish, Kind::Tropical,   Kind::Lionfish,   Kind::Tuna,        Kind::Swordfish,
    Kind::Manta,     Kind::Shark,      Kind::Orca,       Kind::Whale,
};

// The text is shown as the species name and also becomes part of the model's name through Slug, so
// rewording an entry renames the meshes built for it.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Pellet:
            return "nutrient pellet";
        case Kind::CellOne:
            return "cell number one";
        case Kind::SpiderCell:
            return "spider cell";
        case Kind::ThreeEyed:
            return "three-eyed cell";
        case Kind::Gourd:
            return "gourd cell";
        case Kind::FatCell:
            return "fat cell";
        case Kind::HalfFish:
            return "half-fish cell";
        case Kind::SnailCell:
            return "snail cell";
        case Kind::ShrimpCell:
            return "shrimp cell";
        case Kind::TadpoleCell:
            return "tadpole cell";
        case Kind::SeaScorpion:
            return "sea scorpion";
        case Kind::Squid:
            return "squid";
        case Kind::Shrimp:
            return "small shrimp";
        case Kind::Sardine:
            return "sardine";
        case Kind::Clownfish:
            return "clownfish";
        case Kind::Tropical:
            return "tropical fish";
        case Kind::Lionfish:
            return "lionfish";
        case Kind::Tuna:
            return "tuna";
        case Kind::Swordfish:
            return "swordfish";
        case Kind::Manta:
            return "manta ray";
        case Kind::Shark:
            return "great white shark";
        case Kind::Orca:
            return "orca";
        case Kind::Whale:
            return "whale";
        case Kind::Puffer:
            return "pufferfish";
    }
    // Reached just for a number that is no Kind. With no default in the switch, a compiler can
    // warn when a new value lacks a case.
    return "creature";
}

// Must stay within the 3 to 6 bones that ModelBuilder clamps to. The count sets how finely the
// body bends, and bones added by a creature's builder are numbered after the spine, so a change
// here shifts their indices.
int SpineFor(Kind k) {
    switch (k) {
        case Kind::Pellet:
            return 3;
        case Kind::CellOne:
        case Kind::SpiderCell:
        case Kind::ThreeEyed:
        case Kind::FatCell:
        case Kind::Puffer:
            return 3;
        case Kind::Manta:
            return 4;
        case Kind::Gourd:
        case Kind::HalfFish:
        case Kind::SnailCell:
        case Kind::ShrimpCell:
        case Kind::TadpoleCell:
            return 4;
        // The sea scorpion, the squid, the small shrimp and the long-bodied fish and whales end up
        // here.
        default:
            return 5;
    }
}

// Fills b with the parts of one creature; nothing is placed or skinned until Make calls Build. The
// style goes through, so a builder can put the player's accent on its own parts.
void BuildKind(Kind k, ModelBuilder& b, const Style& st) {
    switch (k) {
        case Kind::Pellet:
            BuildPellet(b, st);
            break;
        case Kind::CellOne:
            BuildCellOne(b, st);
            break;
        case Kind::SpiderCell:
            BuildSpiderCell(b, st);
            break;
        case Kind::ThreeEyed:
            BuildThreeEyed(b, st);
            break;
        case Kind::Gourd:
            BuildGourd(b, st);
            break;
        case Kind::FatCell:
            BuildFatCell(b, st);
            break;
        case Kind::HalfFish:
            BuildHalfFish(b, st);
            break;
        case Kind::SnailCell:
            BuildSnailCell(b, st);
            break;
        case Kind::ShrimpCell:
            BuildShrimpCell(b, st);
            break;
        case Kind::TadpoleCell:
            BuildTadpoleCell(b, st);
            break;
        case Kind::SeaScorpion:
            BuildSeaScorpion(b, st);
            break;
        case Kind::Squid:
            BuildSquid(b, st);
            break;
        case Kind::Shrimp:
            BuildShrimp(b, st);
            break;
        case Kind::Sardine:
            BuildSardine(b, st);
            break;
        case Kind::Clownfish:
            BuildClownfish(b, st);
            break;
        case Kind::Tropical:
            BuildTropical(b, st);
            break;
        case Kind::Lionfish:
            BuildLionfish(b, st);
            break;
        case Kind::Tuna:
            BuildTuna(b, st);
            break;
        case Kind::Swordfish:
            BuildSwordfish(b, st);
            break;
        case Kind::Manta:
            BuildManta(b, st);
            break;
        case Kind::Shark:
            BuildShark(b, st);
            break;
        case Kind::Orca:
            BuildOrca(b, st);
            break;
        case Kind::Whale:
            BuildWhale(b, st);
            break;
        case Kind::Puffer:
            BuildPuffer(b, st);
            break;
    }
}

// A single colour for the model's description; it paints no vertex. Make derives an enemy's accent
// from it by going halfway to white: the clownfish's (1, 0.48, 0.10) gives (1, 0.74, 0.55).
Vec3 TintOf(Kind k) {
    switch (k) {
        case Kind::Pellet:
            return Hex(0xfff3b0);
        case Kind::CellOne:
            return Hex(0x48b878);
        case Kind::SpiderCell:
            return Hex(0xb2437a);
        case Kind::ThreeEyed:
            return Hex(0x3a78c8);
        case Kind::Gourd:
            return Hex(0xe39a2c);
        case Kind::FatCell:
            return Hex(0xf08aa0);
        case Kind::HalfFish:
            return Hex(0x23a5a0);
        case Kind::SnailCell:
            return Hex(0xb6d15a);
        case Kind::ShrimpCell:
            return Hex(0xe8785a);
        case Kind::TadpoleCell:
            return Hex(0x6a58d8);
        case Kind::SeaScorpion:
            return Hex(0x8a3b22);
        case Kind::Squid:
            return Hex(0xf0c8c0);
        case Kind::Shrimp:
            return Hex(0xf27a52);
        case Kind::Sardine:
            return Hex(0x8aa8bc);
        case Kind::Clownfish:
            return Hex(0xff7a1a);
        case Kind::Tropical:
            return Hex(0xffd21e);
        case Kind::Lionfish:
            return Hex(0xb22a1a);
        case Kind::Tuna:
            return Hex(0x10205a);
        case Kind::Swordfish:
            return Hex(0x2a2458);
        case Kind::Manta:
            return Hex(0x1e2a3a);
        case Kind::Shark:
            return Hex(0x6a7480);
        case Kind::Orca:
            return Hex(0x111316);
        case Kind::Whale:
            return Hex(0x4a6a88);
        case Kind::Puffer:
            return Hex(0xe8c060);
    }
    return Vec3(1);
}

// The far copy's share of the segments around each ring (and of the fin cells).
constexpr float kFarDetail = 0.5f;
// How far the far cut's overall colour may drift from the full one's.
constexpr float kFarColourShift = 0.04f;

// `keep` places a coarser copy as the full model was placed; only the full
// model gets a far copy.
CreatureModel Make(Kind k, bool player, const std::string& name, const Normalisation* keep = nullptr) {
    Style st;
    st.player = player;
    ModelBuilder b(name, SpineFor(k));
    BuildKind(k, b, st);
    // Runs before the player's dress below, because the seam is measured in placed model units and
    // needs the final normals.
    Assembly a = b.Build(keep);
    if (player) {
        // The player's creature reads a touch brighter and more saturated.
        for (auto& c : a.mesh->colors) {
            Vec3 rgb(c);
            // Pushes each channel 15% away from the grey of equal luminance, then squeezes 0..1
            // into 0.08..1 so that black parts still show. For example (0.2, 0.5, 0.4) has grey
            // 0.40, becomes (0.17, 0.52, 0.40) and ends near (0.24, 0.55, 0.45).
            const float l = glm::dot(rgb, Vec3(0.299f, 0.587f, 0.114f));
            rgb = glm::clamp(Vec3(l) + (rgb - Vec3(l)) * 1.15f, Vec3(0), Vec3(1));
            rgb = rgb * 0.92f + Vec3(0.08f);
            c = Vec4(rgb, c.a);
        }
        // A luminous seam along the back marks the player from the game's camera.
        for (size_t v = 0; v < a.mesh->colors.size(); ++v) {
            const Vec3 p = a.mesh->positions[v], n = a.mesh->normals[v];
            // A narrow bell across x, down to 37% at 0.022 units from the middle, times a factor
            // that is 0 where the normal's y is 0.5 or less and 1 from 0.85. The second factor
            // keeps the line off the belly and the flanks.
            const float seam = std::exp(-std::pow(p.x / 0.022f, 2.0f)) * Smoothstep(0.5f, 0.85f, n.y);
            Vec4& c = a.mesh->colors[v];
            // Comes after the brightening so that the accent itself is not shifted by it. At most
            // 85% of the accent goes in, and the alpha is kept.
            c = Vec4(Mix(Vec3(c), st.accent, 0.85f * seam), c.a);
        }
    }
    CreatureModel m;
    // A call with `keep` is already making the coarse copy; without this test each far copy would
    // set up another one.
    if (!keep) {
        const Normalisation placed = a.normalisation;
        // Taken after the dress is painted, so the colour comparison below sees the finished
        // creature. The lambda captures this pointer and the placement by value because it runs
        // after Make has returned.
        const MeshPtr full = a.mesh;
        m.farMesh = Mesh::Lazy(name + "_far", [k, player, name, placed, full](Mesh& out) {
            // Has to be opened inside the lambda: the detail level belongs to the thread that
            // builds, and the mesh may be built long after this call. It stays in force until the
            // lambda ends.
            DetailScope coarse(kFarDetail);
            // Builds the creature again with the same dress and the full model's placement, so
            // both cuts fit one skeleton. The copy is dropped for the full cut when its mean
            // colour moved too far, such as by (0.03, 0.03, 0), a distance of 0.042, or when it
            // saves no triangles.
            Mesh far = std::move(*Make(k, player, name, &placed).mesh);
            // A pattern the coarser cut loses (patches, bands) would change the
            // creature's colour from afar: such a creature keeps its full cut.
            if (glm::length(SurfaceColour(far) - SurfaceColour(*full)) > kFarColourShift ||
                far.indices.size() >= full->indices.size())
                far = *full;
            // Both cuts carry the plain model name at this point; keeping the one `out` came with
            // stops the assignment below from overwriting it.
            far.name = std::move(out.name);
            out = std::move(far);
        });
    }
    m.mesh = a.mesh;
    m.skeleton = std::move(a.skeleton);
    m.spineBones = a.spineBones;
    m.length = a.length;
    m.tint = TintOf(k);
    m.accent = player ? st.accent : Mix(TintOf(k), Vec3(1), 0.5f);
    m.name = name;
    return m;
}

// Replaces character for character: "half-fish cell" becomes "half_fish_cell".
std::string Slug(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) out += (*p == ' ' || *p == '-') ? '_' : *p;
    return out;
}

}  // namespace

CreatureModel BuildPlayerModel(int level) {
    // Corrected before the name is made, so the number in the name matches the creature: level 9
    // gives "player_09_sardine", and level 40 gives level 0's name and model.
    if (level < 0 || level >= kPlayerLevels) level = 0;
    char name[32];
    std::snprintf(name, sizeof name, "player_%02d_", level);
    return Make(kPlayerKinds[level], true, name + Slug(KindName(kPlayerKinds[level])));
}

CreatureModel BuildEnemyModel(int species) {
    // Species -1 or 23 becomes "enemy_00_nutrient_pellet", the same fallback EnemySpeciesName
    // uses.
    if (species < 0 || species >= kEnemySpecies) species = 0;
    char name[32];
    std::snprintf(name, sizeof name, "enemy_%02d_", species);
    return Make(kEnemyKinds[species], false, name + Slug(KindName(kEnemyKinds[species])));
}

const char* EnemySpeciesName(int species) {
    // Falls back like BuildEnemyModel, so a name looked up for a bad number still agrees with the
    // model built for it.
    if (species < 0 || species >= kEnemySpecies) species = 0;
    return KindName(kEnemyKinds[species]);
}

const char* PlayerSpeciesName(int level) {
    if (level < 0 || level >= kPlayerLevels) level = 0;
    return KindName(kPlayerKinds[level]);
}

}  // namespace pe::content
