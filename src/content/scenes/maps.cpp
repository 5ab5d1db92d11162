#include "content/scenes/maps.h"
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <cmath>

#include "content/scenes/scene_links.h"
#include "content/scenes/scenery_kit.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace pe::content {

namespace sk = scenery;

namespace {

constexpr float kGroundSize = 420.0f;  // the floor runs on past the walls

/// The atmosphere of a map: applied whenever the map is shown.
class MapLook : public Behaviour<MapLook> {
    PE_COMPONENT(MapLook)
  public:
    RenderSettings look;
    Color background;
    void OnEnable() override {
        Engine::Get().render().settings = look;
        if (Camera* c = Camera::main()) c->backgroundColor = background;
    }
};

Vec4 Mix(const Vec4& a, const Vec4& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
Vec4 Rgb(float r, float g, float b) {
    return Vec4(r, g, b, 1);
}

// The floors' tiles (seamless): the colour at (u, v), both 0 to 1.

// Agar: a warm, soft gel with veins and pale colonies.
Vec4 PaintAgar(float u, float v) {
    const Vec4 lo = Rgb(0.74f, 0.40f, 0.40f), hi = Rgb(0.95f, 0.72f, 0.58f);
    const Vec4 vein = Rgb(0.74f, 0.36f, 0.46f), colony = Rgb(1.0f, 0.95f, 0.78f),
               speck = Rgb(0.62f, 0.80f, 0.56f);
    const float n = sk::TileFbm2(u * 4, v * 4, 4, 3, 5);
    Vec4 c = Mix(lo, hi, n * 1.5f - 0.25f);
    const float ridge = 1 - std::fabs(2 * sk::TileFbm2(u * 3, v * 3, 3, 7, 3) - 1);
    c = Mix(c, vein, std::pow(ridge, 14.0f) * 0.8f);
    const float cells = sk::TileNoise2(u * 12, v * 12, 12, 21);
    c = Mix(c, colony, std::clamp((cells - 0.70f) * 5.0f, 0.0f, 1.0f) * 0.55f);
    c = Mix(c, vein * 0.9f,
            std::clamp((cells - 0.66f) * 5.0f, 0.0f, 1.0f) * std::clamp((0.72f - cells) * 25.0f, 0.0f, 1.0f) *
                0.5f);
    const float dots = sk::TileNoise2(u * 48, v * 48, 48, 5);
    c = Mix(c, speck, std::clamp((dots - 0.86f) * 8.0f, 0.0f, 1.0f));
    return c;
}

// Fine grain up close: tiny granules and pores in the gel.
Vec4 PaintAgarDetail(float u, float v) {
    const float grain = sk::TileNoise2(u * 32, v * 32, 32, 61);
    const float pores = sk::TileNoise2(u * 12, v * 12, 12, 62);
    float g = 0.5f + 0.35f * (grain - 0.5f) + 0.25f * (sk::TileFbm2(u * 6, v * 6, 6, 63, 3) - 0.5f);
    g -= 0.25f * std::clamp((pores - 0.78f) * 6.0f, 0.0f, 1.0f);
    return Vec4(g, g, g, 1);
}

// Sand with ripples, grains and shell fragments.
Vec4 PaintSand(float u, float v) {
    const Vec4 lo = Rgb(0.78f, 0.68f, 0.50f), hi = Rgb(0.98f, 0.92f, 0.74f);
    const float warp = sk::TileFbm2(u * 3, v * 3, 3, 31, 3);
    const float ripple = std::sin(6.2831853f * (u * 6 + warp * 1.5f));
    Vec4 c = Mix(lo, hi, 0.55f + 0.28f * ripple + 0.5f * (sk::TileFbm2(u * 8, v * 8, 8, 2, 3) - 0.5f));
    const float grain = sk::TileNoise2(u * 96, v * 96, 96, 9);
    c = c * (0.95f + 0.1f * grain);
    const float shell = sk::TileNoise2(u * 20, v * 20, 20, 44);
    c = Mix(c, Rgb(1.0f, 0.96f, 0.90f), std::clamp((shell - 0.9f) * 12.0f, 0.0f, 1.0f));
    c.w = 1;
    return c;
}

// Grains and tiny ripples up close.
Vec4 PaintSandDetail(float u, float v) {
    const float grain = sk::TileNoise2(u * 64, v * 64, 64, 71);
    const float ripple = std::sin(6.2831853f * (v * 9 + 0.6f * sk::TileFbm2(u * 4, v * 4, 4, 72, 3)));
    const float g = 0.5f + 0.3f * (grain - 0.5f) + 0.07f * ripple;
    return Vec4(g, g, g, 1);
}

// The scenery of a map is the same every time: the first build of each map
// records its meshes and materials, later builds (every return to the game
// scene) reuse them instead of generating them again.
struct MapPiece {
    std::string name;
    MeshPtr mesh;
    MaterialPtr material;
    MeshPtr farMesh;  ///< the same parts cut coarser, drawn past farBeyond (or none)
    float farBeyond = 0;
};
std::map<std::string, std::vector<MapPiece>>& RecordedMaps() {
    static std::map<std::string, std::vector<MapPiece>> maps;
    return maps;
}
std::vector<MapPiece>* g_recording = nullptr;

Object* AddPiece(Object* parent, const MapPiece& piece) {
    Object* o = Object::Create(piece.name, parent);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = piece.mesh;
    r->SetSharedMaterial(piece.material);
    r->farMesh = piece.farMesh;
    r->farBeyond = piece.farBeyond;
    return o;
}

/// The meshes of a map's scenery, made together when the first of them is
/// drawn: a run that draws nothing never makes them.
class MeshBatch {
  public:
    explicit MeshBatch(std::function<std::vector<Mesh>()> make) : make_(std::move(make)) {}
    /// Piece `i` (each is taken once, by its own lazy mesh).
    Mesh Take(size_t i) {
        if (make_) {
            made_ = make_();
            make_ = nullptr;
        }
        return i < made_.size() ? std::move(made_[i]) : Mesh();
    }

  private:
    std::function<std::vector<Mesh>()> make_;
    std::vector<Mesh> made_;
};

/// Past this distance the small parts of the scenery are a few pixels across:
/// they are drawn from a coarser cut.
constexpr float kSceneryFarBeyond = 30.0f;

/// A piece of the batch; `farIndex`, when given, its coarser cut (the same parts in the same order).
Object* AddMesh(Object* parent, const std::string& name, const std::shared_ptr<MeshBatch>& batch,
                size_t index, MaterialPtr material, std::optional<size_t> farIndex = std::nullopt) {
    auto lazy = [&batch](const std::string& meshName, size_t i) {
        return Mesh::Lazy(meshName, [batch, i, meshName](Mesh& m) {
            m = batch->Take(i);
            m.name = meshName;
        });
    };
    MapPiece piece{name, lazy(name, index), std::move(material)};
    if (farIndex) {
        piece.farMesh = lazy(name + " far", *farIndex);
        piece.farBeyond = kSceneryFarBeyond;
    }
    if (g_recording) g_recording->push_back(piece);
    return AddPiece(parent, piece);
}

/// Records the pieces added while it lives; they are kept only once Keep() ran
/// (a build that failed half way is generated again next time).
class MapRecording {
  public:
    explicit MapRecording(std::string key) : key_(std::move(key)) { g_recording = &pieces_; }
    ~MapRecording() { g_recording = nullptr; }
    void Keep() { RecordedMaps()[key_] = pieces_; }

  private:
    std::string key_;
    std::vector<MapPiece> pieces_;
};

/// Adds a recorded map's pieces under `map`; false when the map was never built.
bool ReplayMap(const std::string& key, Object* map) {
    auto it = RecordedMaps().find(key);
    if (it == RecordedMaps().end()) return false;
    for (const MapPiece& piece : it->second) AddPiece(map, piece);
    return true;
}

MaterialPtr VertexColoured(float smoothness = 0.2f) {
    auto m = Material::Create(Color::white());
    m->SetFloat("_Glossiness", smoothness);
    return m;
}

MaterialPtr Glowing(const Color& emission) {
    auto m = Material::Create(Color::white());
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", emission);
    return m;
}

/// std::lround of a value from 0 to 255 (above -0.5), without the library
/// call: the sum is exact in double, so its truncation rounds halves up as
/// lround does. The floor's enlarged tile makes 7 million of these.
uint8_t RoundedByte(float v) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
}

/// World-space ground texturing for a tiled floor (`kTile` units a tile): a second,
/// larger copy of its texture breaks the repetition and `detail` adds grain up close.
/// The floor is drawn first of the opaque: it is the frame's largest fill.
constexpr float kTile = 14.0f;
/// How far a floor's bumps rise and sink in all (noise in 0..1, centred on kFloorY).
constexpr float kAgarRelief = 0.5f, kSandRelief = 0.8f;
/// The floor a map's tiled ground makes, for the renderer: the whole of it
/// (`TiledGround` rounds the size up to whole tiles), its bumps, and a hair more.
RenderSettings::Floor FloorOf(float relief) {
    const float half = std::ceil(kGroundSize / kTile) * kTile / 2;
    return {.center = Vec2(kArenaCentreX, kArenaCentreZ),
            .halfExtent = half,
            .lowest = kFloorY - relief / 2 - 0.01f,
            .highest = kFloorY + relief / 2 + 0.01f};
}
/// The grain goes into the tile's alpha this many times across (a grain every
/// 14 / 6 units): the renderer reads it with the colour, one texture read fewer
/// for the frame's largest surface.
constexpr int kDetailRepeats = 6;
/// A floor tile with `detail` in its alpha, enlarged to the detail's resolution
/// (its colour blended between its own texels). Painted when first drawn; its
/// painter reads the two textures, so it is not one to run on another thread.
TexturePtr WithDetailInAlpha(const TexturePtr& tile, const TexturePtr& detail) {
    const int size = detail->width() * kDetailRepeats;
    return Texture::CreateLazy(size, size, tile->name() + " and detail", [tile, detail, size](Texture& t) {
        const std::vector<uint8_t>& colour = tile->pixels();
        const std::vector<uint8_t>& grain = detail->pixels();
        const int cw = tile->width(), ch = tile->height(), gw = detail->width(), gh = detail->height();
        // Where an enlarged texel falls between the tile's texel centres, wrapping round.
        auto between = [size](int i, int n, int& i0, int& i1, float& f) {
            const float at =
                (static_cast<float>(i) + 0.5f) * static_cast<float>(n) / static_cast<float>(size) - 0.5f;
            const float below = std::floor(at);
            f = at - below;
            i0 = (static_cast<int>(below) % n + n) % n;
            i1 = (i0 + 1) % n;
        };
        // The columns fall the same way on every row: worked out once.
        std::vector<int> x0s(size), x1s(size);
        std::vector<float> fxs(size);
        for (int x = 0; x < size; ++x) between(x, cw, x0s[x], x1s[x], fxs[x]);
        std::vector<uint8_t>& px = t.MutablePixels();
        for (int y = 0; y < size; ++y) {
            int y0, y1;
            float fy;
            between(y, ch, y0, y1, fy);
            for (int x = 0; x < size; ++x) {
                const int x0 = x0s[x], x1 = x1s[x];
                const float fx = fxs[x];
                uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
                auto at = [&](int cx, int cy, int k) {
                    return static_cast<float>(colour[(static_cast<size_t>(cy) * cw + cx) * 4 + k]);
                };
                for (int k = 0; k < 3; ++k) {
                    const float top = at(x0, y0, k) + (at(x1, y0, k) - at(x0, y0, k)) * fx;
                    const float bottom = at(x0, y1, k) + (at(x1, y1, k) - at(x0, y1, k)) * fx;
                    p[k] = RoundedByte(top + (bottom - top) * fy);
                }
                p[3] = grain[(static_cast<size_t>(y % gh) * gw + x % gw) * 4];
            }
        }
    });
}
/// The material of such a floor: the larger copy of the tile at _MacroScale, the grain
/// (the tile's alpha) `strength` strong.
void GroundDetail(Material& m, const TexturePtr& tileWithDetail, float strength) {
    m.SetRenderQueue(RenderQueue::Ground);
    m.mainTexture = tileWithDetail;
    m.EnableKeyword("_DETAIL_IN_ALPHA");
    m.SetFloat("_MacroScale", kTile * 2.7f);
    m.SetFloat("_DetailScale", kTile / kDetailRepeats);
    m.SetFloat("_DetailStrength", strength);
}

/// Four solid walls tagged "Wall" on the sides of the arena square.
void AddWalls(Object* map) {
    const float h = kArenaHalfSize, thick = 6.0f;
    struct Side {
        const char* name;
        Vec3 pos, size;
    };
    const Side sides[] = {
        {"Wall_North", {0, 0, h + thick / 2}, {2 * h + 2 * thick, 20, thick}},
        {"Wall_South", {0, 0, -h - thick / 2}, {2 * h + 2 * thick, 20, thick}},
        {"Wall_East", {h + thick / 2, 0, 0}, {thick, 20, 2 * h + 2 * thick}},
        {"Wall_West", {-h - thick / 2, 0, 0}, {thick, 20, 2 * h + 2 * thick}},
    };
    Object* walls = Object::Create("Walls", map);
    walls->SetLocalPosition(Vec3(0, 76.19362f, 0));
    for (const Side& s : sides) {
        Object* w = Object::Create(s.name, walls);
        w->SetTag("Wall");
        w->SetLocalPosition(s.pos);
        links::AddSolidBox(w, s.size);
    }
}

/// Points along the arena's border, `step` apart, jittered.
std::vector<Vec2> BorderPoints(float inset, float step, uint32_t seed) {
    std::vector<Vec2> out;
    const float h = kArenaHalfSize + inset;
    uint32_t n = 0;
    for (int side = 0; side < 4; ++side)
        for (float t = -h; t < h; t += step) {
            const float j = (sk::Hash01(n++, seed) - 0.5f) * step * 0.6f;
            const float off = (sk::Hash01(n++, seed + 5) - 0.5f) * 3.0f;
            switch (side) {
                case 0:
                    out.emplace_back(t + j, h + off);
                    break;
                case 1:
                    out.emplace_back(h + off, -t + j);
                    break;
                case 2:
                    out.emplace_back(-t + j, -h + off);
                    break;
                default:
                    out.emplace_back(-h + off, t + j);
                    break;
            }
        }
    return out;
}

/// Scatter points inside the arena, keeping a clear disc around the spawn point.
std::vector<Vec3> Scatter(int count, uint32_t seed, float clearRadius) {
    std::vector<Vec3> out;
    for (uint32_t i = 0; out.size() < static_cast<size_t>(count) && i < static_cast<uint32_t>(count) * 8;
         ++i) {
        const float x = (sk::Hash01(3 * i, seed) * 2 - 1) * (kArenaHalfSize - 4);
        const float z = (sk::Hash01(3 * i + 1, seed) * 2 - 1) * (kArenaHalfSize - 4);
        if (x * x + z * z < clearRadius * clearRadius) continue;
        out.emplace_back(x, sk::Hash01(3 * i + 2, seed), z);
    }
    return out;
}

/// A boulder of half-size `r`: a rough lump cut by a few flat faces (split
/// planes of the rock), with a flat base it sits on; layered tones in bands,
/// moss on the top and dark crevices low down.
Mesh Boulder(const Vec3& r, uint32_t seed, int rings, const Vec4& base, const Vec4& moss) {
    Mesh m = sk::Lump(r, 0.28f, seed, rings, [](const Vec3&, float) { return Vec4(1); });
    for (int cut = 0; cut < 4; ++cut) {
        const float a = 6.2831853f * sk::Hash01(seed * 7 + cut, 41),
                    tilt = 0.2f + 0.9f * sk::Hash01(seed, 42 + cut);
        const Vec3 n =
            glm::normalize(Vec3(std::cos(a) * std::sin(tilt), std::cos(tilt), std::sin(a) * std::sin(tilt)));
        const float d = (0.55f + 0.25f * sk::Hash01(seed + cut, 43)) * glm::dot(glm::abs(n), r);
        for (Vec3& p : m.positions) {
            const float over = glm::dot(p, n) - d;
            if (over > 0) p -= n * over;
        }
    }
    for (Vec3& p : m.positions) p.y = std::max(p.y, -0.45f * r.y);
    m.RecalculateNormals();
    m.colors.clear();
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3& p = m.positions[i];
        const float h = p.y / r.y;  // -0.45 at the base to about 1 on top
        const float band = 0.5f + 0.5f * std::sin(p.y * 7.0f / r.y + 3 * sk::Hash01(seed, 44));
        Vec4 c = base * (0.82f + 0.22f * band);
        c = Mix(c, moss, std::clamp((m.normals[i].y - 0.7f) * 2.5f, 0.0f, 1.0f) * 0.45f);
        c = Mix(c * 0.45f, c, std::clamp((h + 0.45f) * 1.6f, 0.0f, 1.0f));
        c.w = 1;
        m.colors.push_back(c);
    }
    return m;
}

/// Specks drifting in the water between the floor and the camera: they move
/// against the floor as the camera moves, which gives the scene its depth.
void AddMotes(Object* map, const char* name, int count, uint32_t seed, const Vec4& colour, float alpha) {
    auto meshes = std::make_shared<MeshBatch>([=] {
        Mesh motes;
        uint32_t k = 0;
        for (const Vec3& p : Scatter(count, seed, 0)) {
            const float s = 0.04f + 0.07f * sk::Hash01(k, seed + 1);
            const float y = kFloorY + 0.8f + 4.2f * sk::Hash01(k, seed + 2);
            Mesh m = sk::Lump(Vec3(s), 0, k, 2,
                              [&](const Vec3&, float ht) { return colour * (0.85f + 0.15f * ht); });
            sk::Transform(m, Vec3(p.x, y, p.z));
            sk::Append(motes, m);
            ++k;
        }
        return std::vector<Mesh>{std::move(motes)};
    });
    auto mat = Material::Create(Color(1, 1, 1, alpha), "Unlit");
    mat->EnableKeyword("_EMISSION");
    mat->SetColor("_EmissionColor", Color(colour.x, colour.y, colour.z) * 0.4f);
    mat->SetFloat("_SrcBlend", static_cast<float>(BlendMode::SrcAlpha));
    mat->SetFloat("_DstBlend", static_cast<float>(BlendMode::One));
    mat->SetFloat("_ZWrite", 0);
    mat->SetRenderQueue(RenderQueue::Transparent);
    AddMesh(map, name, meshes, 0, mat);
}

}  // namespace

const std::vector<FloorTile>& FloorTiles() {
    static const std::vector<FloorTile> tiles = {
        {"agar", 512, PaintAgar},
        {"agar detail", 256, PaintAgarDetail},
        {"sand", 512, PaintSand},
        {"sand detail", 256, PaintSandDetail},
    };
    return tiles;
}

TexturePtr FloorTileTexture(std::string_view name) {
    const auto& tiles = FloorTiles();
    const auto tile =
        std::find_if(tiles.begin(), tiles.end(), [&](const FloorTile& t) { return t.name == name; });
    if (tile == tiles.end()) return nullptr;
    const auto paint = tile->paint;
    return Texture::CreateBuilt(tile->size, tile->size, tile->name, FloorTilePath(*tile),
                                [paint](Texture& t) { sk::PaintPixels(t, paint); });
}

std::string FloorTilePath(const FloorTile& tile) {
    return std::string("Textures/Floors/") + tile.name + ".png";
}

Object* BuildCellWorld() {
    Object* map = Object::Create("map_1");
    map->SetPosition(Vec3(kArenaCentreX, 0, kArenaCentreZ));
    auto* look = map->AddComponent<MapLook>();
    // A warm haze: the far agar fades into a rose mist that deepens towards
    // the bottom of the dish, and the creatures' edges catch a pale rim.
    look->background = Color(0.30f, 0.12f, 0.19f, 1);
    look->look.ambientLight = Color(0.42f, 0.32f, 0.36f, 1);
    look->look.fog = true;
    look->look.fogColor = Color(0.66f, 0.36f, 0.40f, 1);
    look->look.fogStartDistance = 22;
    look->look.fogEndDistance = 95;
    look->look.backdrop = true;
    look->look.skyColor = Color(0.80f, 0.55f, 0.52f, 1);
    look->look.groundColor = Color(0.30f, 0.11f, 0.19f, 1);
    look->look.rimColor = Color(0.42f, 0.30f, 0.26f, 1);
    look->look.floor = FloorOf(kAgarRelief);
    if (ReplayMap("map_1", map)) {
        AddWalls(map);
        return map;
    }
    MapRecording recording("map_1");

    // Agar: a warm, soft gel with veins and pale colonies, painted into a
    // seamless tile; the vertex colours add the large-scale blush and the
    // darkening past the membrane.
    // Painted once per process (or read from the build's pictures): every
    // later game scene reuses the tile.
    static const TexturePtr agarTex = FloorTileTexture("agar");
    static const TexturePtr agarDetail = FloorTileTexture("agar detail");
    auto agarMat = VertexColoured(0.35f);
    static const TexturePtr agarGround = WithDetailInAlpha(agarTex, agarDetail);
    GroundDetail(*agarMat, agarGround, 0.22f);
    auto meshes = std::make_shared<MeshBatch>([] {
        std::vector<Mesh> out;
        Mesh floor = sk::TiledGround(
            kGroundSize, kTile, 4,
            [](float x, float z) {
                return kFloorY + kAgarRelief * (sk::Fbm2(x * 0.03f, z * 0.03f, 11) - 0.5f);
            },
            [&](float x, float z, float) {
                const float n = sk::Fbm2(x * 0.02f, z * 0.02f, 3);
                Vec4 c = Mix(Rgb(0.86f, 0.66f, 0.74f), Rgb(0.95f, 0.90f, 0.84f), n * 1.6f - 0.3f);
                const float edge = std::max(std::fabs(x), std::fabs(z)) - kArenaHalfSize;
                return Mix(c, Rgb(0.45f, 0.20f, 0.28f), edge / 25);
            });
        out.push_back(std::move(floor));

        // Plasma blobs resting on the agar, and small organelles among them.
        // Each also cut coarser for the distance, part for part.
        Mesh blobs, dots, farBlobs, farDots;
        const Vec4 blobColours[] = {Rgb(0.98f, 0.50f, 0.62f), Rgb(0.62f, 0.86f, 0.52f),
                                    Rgb(0.50f, 0.80f, 0.92f), Rgb(0.96f, 0.76f, 0.38f),
                                    Rgb(0.78f, 0.58f, 0.94f)};
        uint32_t k = 0;
        for (const Vec3& p : Scatter(700, 41, 6)) {
            const float s = 0.35f + 1.6f * p.y * p.y * p.y;
            const Vec4 c = blobColours[k % 5];
            for (const auto& [into, rings] : {std::pair{&blobs, 6}, std::pair{&farBlobs, 4}}) {
                Mesh b = sk::Lump(Vec3(s, s * 0.32f, s * (0.8f + 0.4f * sk::Hash01(k, 9))), 0.18f, k, rings,
                                  [&](const Vec3& d, float ht) {
                                      return Mix(c * 0.75f, Mix(c, Vec4(1), 0.45f), ht + 0.2f * d.x);
                                  });
                sk::Transform(b, Vec3(p.x, kFloorY + 0.05f, p.z), 360 * sk::Hash01(k, 77));
                sk::Append(*into, b);
                // A nucleus on top of the larger blobs.
                if (s > 1.4f) {
                    Mesh n = sk::Lump(Vec3(s * 0.3f, s * 0.16f, s * 0.3f), 0.1f, k + 5, rings,
                                      [&](const Vec3&, float ht) { return Mix(c * 0.45f, c * 0.7f, ht); });
                    sk::Transform(n, Vec3(p.x + s * 0.15f, kFloorY + 0.05f + s * 0.25f, p.z - s * 0.1f));
                    sk::Append(*into, n);
                }
            }
            ++k;
        }
        for (const Vec3& p : Scatter(900, 97, 3)) {
            const float s = 0.12f + 0.25f * p.y;
            for (const auto& [into, rings] : {std::pair{&dots, 4}, std::pair{&farDots, 2}}) {
                Mesh d = sk::Lump(Vec3(s, s * 0.6f, s), 0.05f, k, rings, [&](const Vec3&, float ht) {
                    return Mix(Rgb(0.60f, 0.95f, 0.70f), Rgb(0.95f, 1.0f, 0.85f), ht);
                });
                sk::Transform(d, Vec3(p.x, kFloorY + 0.1f, p.z));
                sk::Append(*into, d);
            }
            ++k;
        }
        out.push_back(std::move(blobs));
        out.push_back(std::move(dots));

        // The membrane: swollen, overlapping lobes all round the arena.
        Mesh membrane;
        uint32_t m = 0;
        for (const Vec2& p : BorderPoints(2.0f, 5.5f, 5)) {
            const float s = 4.0f + 2.5f * sk::Hash01(m, 3);
            Mesh lobe = sk::Lump(Vec3(s, s * 1.1f, s), 0.12f, m, 8, [](const Vec3& d, float ht) {
                return Mix(Rgb(0.55f, 0.16f, 0.28f), Rgb(0.92f, 0.46f, 0.52f), ht * 0.8f + 0.2f * d.y);
            });
            sk::Transform(lobe, Vec3(p.x, kFloorY, p.y), 0);
            sk::Append(membrane, lobe);
            ++m;
        }
        out.push_back(std::move(membrane));
        out.push_back(std::move(farBlobs));
        out.push_back(std::move(farDots));
        return out;
    });
    AddMesh(map, "Agar", meshes, 0, agarMat);
    AddMesh(map, "PlasmaBlobs", meshes, 1, VertexColoured(0.6f), 4);
    AddMesh(map, "Organelles", meshes, 2, Glowing(Color(0.18f, 0.32f, 0.2f, 1)), 5);
    AddMesh(map, "Membrane", meshes, 3, VertexColoured(0.5f));
    AddMotes(map, "Plasma motes", 1400, 131, Rgb(1.0f, 0.85f, 0.75f), 0.35f);
    recording.Keep();
    AddWalls(map);
    return map;
}

Object* BuildSeaFloor() {
    Object* map = Object::Create("map_2");
    map->SetPosition(Vec3(kArenaCentreX, 0, kArenaCentreZ));
    auto* look = map->AddComponent<MapLook>();
    // Open water: the sand fades into a blue-green haze that darkens into the
    // deep; light from the surface rims the creatures in cyan.
    look->background = Color(0.03f, 0.14f, 0.26f, 1);
    look->look.ambientLight = Color(0.34f, 0.46f, 0.56f, 1);
    look->look.fog = true;
    look->look.fogColor = Color(0.12f, 0.40f, 0.52f, 1);
    look->look.fogStartDistance = 18;
    look->look.fogEndDistance = 90;
    look->look.backdrop = true;
    look->look.skyColor = Color(0.30f, 0.62f, 0.72f, 1);
    look->look.groundColor = Color(0.02f, 0.10f, 0.20f, 1);
    look->look.rimColor = Color(0.22f, 0.38f, 0.46f, 1);
    look->look.floor = FloorOf(kSandRelief);
    if (ReplayMap("map_2", map)) {
        AddWalls(map);
        return map;
    }
    MapRecording recording("map_2");

    // Sand with ripples and grains painted into a seamless tile; the vertex
    // colours add weed patches and the gloom past the cliffs.
    static const TexturePtr sandTex = FloorTileTexture("sand");
    static const TexturePtr sandDetail = FloorTileTexture("sand detail");
    auto sandMat = VertexColoured(0.1f);
    static const TexturePtr sandGround = WithDetailInAlpha(sandTex, sandDetail);
    GroundDetail(*sandMat, sandGround, 0.25f);
    auto kelpMat = VertexColoured(0.2f);
    kelpMat->SetFloat("_Cull", 0);
    auto meshes = std::make_shared<MeshBatch>([] {
        std::vector<Mesh> out;
        Mesh floor = sk::TiledGround(
            kGroundSize, kTile, 4,
            [](float x, float z) {
                return kFloorY + kSandRelief * (sk::Fbm2(x * 0.02f, z * 0.02f, 5) - 0.5f);
            },
            [&](float x, float z, float) {
                Vec4 c = Mix(Rgb(0.78f, 0.84f, 0.90f), Rgb(0.92f, 0.92f, 0.86f),
                             sk::Fbm2(x * 0.03f, z * 0.03f, 2));
                c = Mix(c, Rgb(0.55f, 0.70f, 0.45f),
                        std::max(0.0f, sk::Fbm2(x * 0.03f, z * 0.03f, 8) - 0.6f) * 3.0f);
                const float edge = std::max(std::fabs(x), std::fabs(z)) - kArenaHalfSize;
                return Mix(c, Rgb(0.10f, 0.22f, 0.30f), edge / 30);
            });
        out.push_back(std::move(floor));

        // Rocks: grey-brown boulders, some in small clusters.
        // Rocks and coral are also cut coarser for the distance, part for part.
        Mesh rocks, farRocks;
        uint32_t k = 0;
        for (const Vec3& p : Scatter(260, 61, 7)) {
            const int parts = 1 + static_cast<int>(sk::Hash01(k, 4) * 3);
            for (int i = 0; i < parts; ++i) {
                const float s = (0.5f + 2.2f * p.y * p.y) * (1 - 0.3f * i);
                const float tone = 0.38f + 0.25f * sk::Hash01(k, 12), warm = 0.08f * sk::Hash01(k, 13);
                const int rings = s > 1.2f ? 9 : 7;
                for (const auto& [into, cut] : {std::pair{&rocks, rings}, std::pair{&farRocks, rings - 3}}) {
                    Mesh r =
                        Boulder(Vec3(s * 1.2f, s * 0.75f, s), k * 7 + i, cut,
                                Rgb(tone + warm, tone + warm * 0.4f, tone - 0.05f), Rgb(0.36f, 0.52f, 0.30f));
                    sk::Transform(r, Vec3(p.x + i * s * 1.1f, kFloorY - 0.1f, p.z + i * s * 0.6f),
                                  360 * sk::Hash01(k + i, 8));
                    sk::Append(*into, r);
                }
            }
            ++k;
        }
        out.push_back(std::move(rocks));

        // Coral: branching tubes in warm colours, a round brain coral now and then.
        Mesh coral, farCoral;
        const Vec4 coralColours[] = {Rgb(0.98f, 0.45f, 0.35f), Rgb(0.95f, 0.55f, 0.75f),
                                     Rgb(0.70f, 0.45f, 0.90f), Rgb(0.98f, 0.75f, 0.30f),
                                     Rgb(0.40f, 0.85f, 0.80f)};
        for (const Vec3& p : Scatter(300, 83, 6)) {
            const Vec4 c = coralColours[k % 5];
            if (k % 4 == 0) {
                const float s = 0.7f + 0.8f * p.y;
                for (const auto& [into, rings] : {std::pair{&coral, 9}, std::pair{&farCoral, 6}}) {
                    Mesh b = sk::Lump(Vec3(s, s * 0.6f, s), 0.25f, k, rings, [&](const Vec3& d, float ht) {
                        return Mix(c * 0.6f, c, ht + 0.3f * std::sin(d.x * 18));
                    });
                    sk::Transform(b, Vec3(p.x, kFloorY, p.z));
                    sk::Append(*into, b);
                }
            } else {
                const int branches = 3 + static_cast<int>(sk::Hash01(k, 2) * 4);
                for (int bI = 0; bI < branches; ++bI) {
                    const float ang = 6.283f * bI / branches + sk::Hash01(k * 11 + bI, 6);
                    const float lean = 0.25f + 0.35f * sk::Hash01(k * 13 + bI, 7);
                    const float len = 0.8f + 0.9f * p.y + 0.4f * sk::Hash01(k * 17 + bI, 1);
                    std::vector<Vec3> pts;
                    std::vector<float> rad;
                    for (int s = 0; s <= 4; ++s) {
                        const float t = s / 4.0f;
                        pts.emplace_back(std::cos(ang) * lean * len * t * t, len * t,
                                         std::sin(ang) * lean * len * t * t);
                        rad.push_back(0.12f * (1 - 0.6f * t) + 0.02f);
                    }
                    for (const auto& [into, sides] : {std::pair{&coral, 6}, std::pair{&farCoral, 4}}) {
                        Mesh br = sk::Tube(pts, rad, sides,
                                           [&](float t) { return Mix(c * 0.7f, Mix(c, Vec4(1), 0.35f), t); });
                        sk::Transform(br, Vec3(p.x, kFloorY - 0.05f, p.z));
                        sk::Append(*into, br);
                    }
                }
            }
            ++k;
        }
        out.push_back(std::move(coral));

        // Kelp: tall wavy ribbons, denser towards the cliffs.
        Mesh kelp;
        for (const Vec3& p : Scatter(600, 19, 9)) {
            const float edge = std::max(std::fabs(p.x), std::fabs(p.z)) / kArenaHalfSize;
            const float height = 0.9f + 1.2f * p.y + (edge > 0.8f ? 2.0f : 0.0f);
            const float phase = 6.283f * sk::Hash01(k, 15);
            std::vector<Vec3> pts;
            std::vector<float> wid;
            for (int s = 0; s <= 6; ++s) {
                const float t = s / 6.0f;
                pts.emplace_back(0.25f * std::sin(phase + t * 5) * t, height * t,
                                 0.15f * std::cos(phase + t * 4) * t);
                wid.push_back(0.28f * (1 - 0.5f * t) + 0.05f);
            }
            Mesh r = sk::Ribbon(pts, wid, Vec3(std::cos(phase), 0, std::sin(phase)), [](float t) {
                return Mix(Rgb(0.16f, 0.36f, 0.14f), Rgb(0.48f, 0.72f, 0.26f), t);
            });
            sk::Transform(r, Vec3(p.x, kFloorY - 0.05f, p.z));
            sk::Append(kelp, r);
            ++k;
        }
        out.push_back(std::move(kelp));

        // Cliffs all round: big dark boulders piled on the border.
        Mesh cliffs;
        uint32_t m = 0;
        for (const Vec2& p : BorderPoints(3.0f, 6.0f, 9)) {
            const float s = 4.5f + 3.0f * sk::Hash01(m, 5);
            Mesh r = Boulder(Vec3(s, s * 1.4f, s * 0.9f), m + 300, 8, Rgb(0.34f, 0.36f, 0.38f),
                             Rgb(0.30f, 0.42f, 0.30f));
            sk::Transform(r, Vec3(p.x, kFloorY - 1.0f, p.y), 360 * sk::Hash01(m, 2));
            sk::Append(cliffs, r);
            ++m;
        }
        out.push_back(std::move(cliffs));
        out.push_back(std::move(farRocks));
        out.push_back(std::move(farCoral));
        return out;
    });
    AddMesh(map, "Sand", meshes, 0, sandMat);
    AddMesh(map, "Rocks", meshes, 1, VertexColoured(0.15f), 5);
    AddMesh(map, "Coral", meshes, 2, VertexColoured(0.3f), 6);
    AddMesh(map, "Kelp", meshes, 3, kelpMat);
    AddMesh(map, "Cliffs", meshes, 4, VertexColoured(0.1f));
    AddMotes(map, "Plankton", 1400, 151, Rgb(0.8f, 0.95f, 1.0f), 0.3f);
    recording.Keep();
    AddWalls(map);
    return map;
}

}  // namespace pe::content
