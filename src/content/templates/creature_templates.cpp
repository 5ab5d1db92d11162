#include "content/templates/creature_templates.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/models/creatures.h"
#include "content/scenes/maps.h"
#include "content/scenes/scene_links.h"
#include "content/scenes/scenery_kit.h"
#include "content/ui/ui_art.h"
#include "engine/anim/animator.h"
#include "engine/render/ground_decal.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_builder.h"
#include "game/data/CreatureTable.h"
#include "game/effects/AfterImageEffects.h"
#include "game/effects/BiteSquash.h"
#include "game/effects/CrumbBurst.h"
#include "game/effects/Glinting.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyPool.h"
#include "game/ui/LevelUpParticle.h"

#include "game/player/AnimationScript_Enemy.h"
#include "game/player/AnimationScript_Player.h"
#include "game/player/PlayerController.h"

namespace pe::content {

namespace sk = scenery;

namespace {

constexpr const char* kEnemyNames[23] = {
    "YingYangEnemy", "BaoZiEnemy_1", "BaoZiEnemy_2", "BaoZiEnemy_3", "BaoZiEnemy_4",  "BaoZiEnemy_5",
    "BaoZiEnemy_6",  "BaoZiEnemy_7", "BaoZiEnemy_8", "BaoZiEnemy_9", "BaoZiEnemy_10", "Shrimp",
    "FishEnemy_1",   "FishEnemy_2",  "FishEnemy_3",  "FishEnemy_4",  "FishEnemy_5",   "FishEnemy_6",
    "FishEnemy_7",   "FishEnemy_8",  "FishEnemy_9",  "FishEnemy_10", "Fish_puffer"};

/// The scale the game gives an enemy species at the levels where it lives.
float PlayScale(int species) {
    // The snail cell is 2.3 except at level 7; the pufferfish is sized for level 12.
    return CreatureTable::EnemyScale(species, species == 22 ? 12 : 0, CreatureTable::kPufferScale);
}

MeshPtr Sphere(float r, int rings, const Vec4& colour) {
    auto m = std::make_shared<Mesh>(
        sk::Lump(Vec3(r), 0, 1, rings, [&](const Vec3&, float ht) { return colour * (0.8f + 0.2f * ht); }));
    return m;
}

MaterialPtr Glow(const Color& c, float alpha = 1) {
    auto m = Material::Create(c.WithAlpha(alpha), "Unlit");
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", c);
    if (alpha < 1) {
        m->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
        m->SetInt("_DstBlend", static_cast<int>(BlendMode::One));
        m->SetInt("_ZWrite", 0);
        m->SetRenderQueue(RenderQueue::Transparent);
    }
    return m;
}

Object* MeshChild(Object* parent, const std::string& name, MeshPtr mesh, MaterialPtr mat,
                  const Vec3& pos = Vec3(0)) {
    Object* o = Object::Create(name, parent);
    o->SetLocalPosition(pos);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(mat));
    return o;
}

/// A skinned skin child of `root` holding the model, scaled to `skinScale`;
/// the root's animator raises `attackEvent` at the attack's strike ("" for none).
Object* AddSkin(Object* root, const CreatureModel& model, float skinScale, bool cell,
                const std::string& attackEvent = "") {
    Object* skin = Object::Create("Skin", root);
    skin->SetLocalScale(Vec3(skinScale));
    auto* r = skin->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = model.mesh;
    r->skeleton = std::make_shared<Skeleton>(model.skeleton);
    // Below this size on screen the coarser cut shows no difference.
    r->farMesh = model.farMesh;
    r->farBelowPixels = 110;
    auto mat = Material::Create(Color::white());
    mat->name = "skin";
    mat->SetFloat("_Glossiness", cell ? 0.6f : 0.45f);
    r->SetSharedMaterial(mat);
    CreatureMotion motion;
    motion.cell = cell;
    motion.attackEvent = attackEvent;
    root->AddComponent<Animator>(BuildCreatureAnimator(motion));
    return skin;
}

/// The skin of an invincible creature: burnished gold that shines on its own,
/// unmistakable against the map and every enemy.
MaterialPtr InvincibleSkin(bool cell) {
    auto mat = Material::Create(Color(1.0f, 0.86f, 0.36f));
    mat->name = "skin_invincible";
    mat->SetFloat("_Glossiness", cell ? 0.92f : 0.88f);
    mat->EnableKeyword("_EMISSION");
    mat->SetColor("_EmissionColor", Color(0.85f, 0.6f, 0.12f));
    return mat;
}

/// The speed boost's trail "tuowei": a comet tail of glowing puffs streaming
/// behind the creature, and a ghost of its body that leaves after-images while
/// it is shown. `box` is the creature's local box (root units), `skinScale`
/// the skin's scale.
Object* AddBoostTrail(Object* root, const Object* skin, const Vec3& box, float skinScale) {
    Object* trail = Object::Create("tuowei", root);
    trail->SetLocalScale(Vec3(skinScale));
    // The ghost: the skin's mesh, never drawn itself (its renderer is off),
    // baked into fading copies by the after-image effect.
    const auto* source = skin->GetComponent<SkinnedMeshRenderer>();
    auto* ghost = trail->AddComponent<SkinnedMeshRenderer>();
    ghost->sharedMesh = source->sharedMesh;
    ghost->skeleton = source->skeleton;
    auto ghostMat = Material::Create(Color(0.6f, 0.92f, 1.0f), "Unlit");
    ghostMat->name = "afterimage";
    ghostMat->EnableKeyword("_EMISSION");
    ghostMat->SetColor("_EmissionColor", Color(0.2f, 0.45f, 0.6f));
    ghost->SetSharedMaterial(ghostMat);
    ghost->SetEnabled(false);
    auto* after = trail->AddComponent<AfterImageEffects>();
    after->_OpenAfterImage = true;
    after->_AfterImageColor = Color(0.55f, 0.9f, 1.0f, 1);
    after->_IntervalTime = 0.08f;
    after->_SurvivalTime = 0.4f;
    after->_InitialAlpha = 0.75f;
    // The tail: puffs shrinking and fading behind the creature, in the trail's (skin) units.
    const float inv = 1.0f / std::max(1e-3f, skinScale);
    const float radius = 0.22f * std::max(box.x, box.y) * inv;
    const float back = 0.5f * box.z * inv;
    constexpr int kPuffs = 7;
    for (int i = 0; i < kPuffs; ++i) {
        const float t = static_cast<float>(i) / (kPuffs - 1);
        const float alpha = 0.42f * (1 - t) + 0.06f;
        MeshChild(trail, "Puff", Sphere(radius * (1 - 0.7f * t), 6, Vec4(1)),
                  Glow(Color(0.65f, 0.93f, 1.0f), alpha), Vec3(0, 0, -back - radius * (0.4f + 1.5f * i)));
    }
    trail->SetActive(false);
    return trail;
}

/// Local box of the model once the skin scale applies.
Vec3 ModelBox(const CreatureModel& model, float skinScale) {
    Vec3 mn, mx;
    model.mesh->Bounds(mn, mx);
    return glm::max((mx - mn) * skinScale, Vec3(0.05f));
}

/// A shimmering ring of sparks (level-up and upgrade effects on creatures).
Object* SparkRing(Object* parent, const std::string& name, const Color& c, float radius, int count) {
    Object* o = Object::Create(name, parent);
    auto spark = Sphere(0.06f, 4, Vec4(1));
    auto mat = Glow(c, 0.85f);
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * i / count;
        MeshChild(o, "Spark", spark, mat,
                  Vec3(std::cos(a) * radius, 0.15f * std::sin(3 * a), std::sin(a) * radius));
    }
    o->SetActive(false);
    return o;
}

/// A soft blob shadow on the floor under a creature whose local box is `box`.
void AddShadow(Object* creature, const Vec3& box) {
    auto* shadow = creature->AddComponent<GroundDecal>();
    // Under the creature's belly rather than on the floor far below: seen from
    // the camera's slant a floor shadow would sit a body length away.
    shadow->radius = 0.55f * std::max(box.x, box.z);
    shadow->groundY = kFloorY;
    shadow->drop = 0.5f * box.y;
    shadow->color = Color(0.10f, 0.02f, 0.08f, 0.42f);
}

/// A ring on the floor around an enemy, coloured by what it is to the player:
/// green for prey, amber for an equal, red for danger; it follows the size tag.
void AddThreatRing(Object* enemy, const Vec3& box) {
    static const auto colours = std::make_shared<const std::vector<std::pair<std::string, Color>>>(
        std::vector<std::pair<std::string, Color>>{{kTagEnemyLittle, Color(0.40f, 1.0f, 0.45f, 0.6f)},
                                                   {kTagEnemyEqual, Color(1.0f, 0.80f, 0.25f, 0.6f)},
                                                   {kTagEnemyLarger, Color(1.0f, 0.22f, 0.18f, 0.7f)},
                                                   {kTagEnemyAD, Color(1.0f, 0.95f, 0.55f, 0.6f)}});
    auto* ring = enemy->AddComponent<GroundDecal>();
    ring->shape = DecalShape::Ring;
    ring->radius = 0.6f * std::max(box.x, box.z) + 0.1f;
    ring->groundY = kFloorY;
    ring->drop = 0.5f * box.y;
    ring->followsLight = false;
    ring->color = Color(1, 1, 1, 0);  // untagged: no ring
    ring->colorByTag = colours;
}

}  // namespace

float CellSize(int rank) {
    static constexpr float s[] = {1.0f, 1.2f, 1.45f, 1.7f, 2.0f, 2.3f, 2.6f, 3.0f, 3.4f, 3.9f};
    return s[std::clamp(rank, 0, 9)];
}

float SeaSize(int rank) {
    static constexpr float s[] = {0.9f, 1.1f, 1.3f, 1.55f, 1.8f, 2.1f, 2.4f, 2.7f, 3.1f, 3.5f};
    return s[std::clamp(rank, 0, 9)];
}

float EnemyWorldSize(int species) {
    if (species == 0) return 0.45f;
    if (species <= 9) return CellSize(species - 1);
    if (species == 10) return 2.0f;
    if (species == 11) return 0.5f;
    if (species <= 21) return SeaSize(species - 12);
    return 1.8f;  // the pufferfish at level 12
}

float PlayerWorldSize(int level) {
    return level <= 8 ? CellSize(level) : SeaSize(level - 9);
}

const char* EnemyTemplateName(int species) {
    return kEnemyNames[std::clamp(species, 0, 22)];
}

std::vector<Object*> BuildEnemyTemplates() {
    std::vector<Object*> out;
    for (int s = 0; s <= 23; ++s) {
        const int species = s == 23 ? 0 : s;  // the last one is the second pellet
        const CreatureModel model = BuildEnemyModel(species);
        Object* t = Object::CreateTemplate(s == 23 ? "YingYangEnemy_1" : kEnemyNames[s]);
        const float base = EnemyWorldSize(species) / (species == 0 ? 1.0f : PlayScale(species));
        const float skinScale = base / std::max(0.1f, model.length);
        AddSkin(t, model, skinScale, species <= 9);
        const Vec3 box = ModelBox(model, skinScale);
        AddShadow(t, box);
        AddThreatRing(t, box);
        // The box only gives the label height: it stays out of the physics world,
        // where the mover's circle is the enemy's shape (enemies do not meet
        // each other, so a crowd costs no contact pairs).
        links::AddTriggerBox(t, box);
        t->GetComponents<Component>().back()->SetEnabled(false);
        links::AddCharacterMover(t, 0.4f * std::max(box.x, box.z));
        auto* c = t->AddComponent<EnemyController>();
        c->speciesName = static_cast<EnemySpecies>(species);
        c->moveSpeed = species == 0 ? 0.6f : (species == 11 ? 2.0f : 2.2f + 0.1f * (species % 12));
        t->AddComponent<AnimationScript_Enemy>();
        out.push_back(t);
    }
    return out;
}

std::vector<Object*> BuildPlayerTemplates() {
    std::vector<Object*> out;
    for (int level = 0; level < 19; ++level) {
        const CreatureModel model = BuildPlayerModel(level);
        Object* t = Object::CreateTemplate("Player_" + std::to_string(level));
        t->SetTag("Player");
        const float skinScale =
            PlayerWorldSize(level) / CreatureTable::PlayerScale(level) / std::max(0.1f, model.length);
        // The attack clip's strike finishes an invincible creature's kill.
        Object* skin = AddSkin(t, model, skinScale, level <= 8, "KillAttackEnemy");
        // A warm glow breathes on the player's skin, setting it apart from the enemies.
        auto* glow = skin->AddComponent<Glinting>();
        glow->color_Red = Color(1.0f, 0.86f, 0.55f);
        glow->maxBrightness = 0.16f;
        glow->rate = 1.2f;
        glow->_autoStart = true;
        glow->isPlayFlicker = true;
        glow->OnValidate();
        const Vec3 box = ModelBox(model, skinScale);
        AddShadow(t, box);
        links::AddSolidBox(t, box);
        links::AddTriggerBox(t, box * Vec3(1.1f, 1, 1.15f));
        links::AddBody(t);
        const Vec3 tint = model.tint;
        const float r = 0.65f * std::max(box.x, box.z);
        // The shield of the protection time.
        MeshChild(t, "Protect", Sphere(r, 10, Vec4(1)), Glow(Color(0.55f, 0.85f, 1.0f), 0.28f))
            ->SetActive(false);
        SparkRing(t, "LeveUp", Color(1.0f, 0.92f, 0.45f), r * 1.2f, 12);
        SparkRing(t, "shengji", Color(tint.x, tint.y, tint.z), r * 0.9f, 8);
        AddBoostTrail(t, skin, box, skinScale);
        t->AddComponent<AnimationScript_Player>();
        auto* pc = t->AddComponent<PlayerController>();
        pc->twoMaters = {skin->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(),
                         InvincibleSkin(level <= 8)};
        const ui_art::HealthBar& bar = ui_art::HealthBarTextures();
        pc->blood_black = bar.background;
        pc->blood_red = bar.full;
        pc->blood_red_1 = bar.twoThirds;
        pc->blood_red_2 = bar.oneThird;
        pc->blood_RedArr = {bar.full, bar.twoThirds, bar.oneThird};
        pc->indexLight = 1;  // the glow takes color_Red's warm hue
        t->AddComponent<BiteSquash>();
        out.push_back(t);
    }
    return out;
}

Object* BuildGainLabelTemplate() {
    Object* t = Object::CreateTemplate("ExpShow");
    t->AddRectTransform()->SetSizeDelta(Vec2(220, 80));
    Text* label =
        ui::AddText(t, "+1", 58, Color(1.0f, 0.93f, 0.35f), TextAnchor::MiddleCenter, FontStyle::Bold);
    label->font = "display";
    label->outlineColor = Color(0.45f, 0.2f, 0.02f, 0.95f);
    label->outlineWidth = 4;
    label->tabularDigits = true;
    return t;
}

Object* BuildBubbleTemplate() {
    Object* t = Object::CreateTemplate("Bubble");
    auto mat = Glow(Color(0.75f, 0.95f, 1.0f), 0.45f);
    for (int i = 0; i < 7; ++i) {
        const float a = 0.9f * i, r = 0.12f + 0.05f * (i % 3);
        MeshChild(t, "Bubble", Sphere(r, 6, Vec4(1)), mat,
                  Vec3(0.35f * std::cos(a), 0.2f + 0.15f * i, 0.35f * std::sin(a)));
    }
    // Crumbs of the meal scattered by the bite.
    auto crumb = Glow(Color(1.0f, 0.82f, 0.55f), 0.9f);
    for (int i = 0; i < 8; ++i) {
        const float a = 0.785f * i + 0.3f;
        MeshChild(t, "Crumb", Sphere(0.05f + 0.02f * (i % 3), 4, Vec4(1)), crumb,
                  Vec3(0.3f * std::cos(a), 0.1f + 0.05f * (i % 2), 0.3f * std::sin(a)));
    }
    auto* burst = t->AddComponent<CrumbBurst>();
    burst->life = 0.9f;
    burst->spread = 2.6f;
    burst->rise = 1.4f;
    burst->fall = 2.5f;
    return t;
}

Object* BuildDeathEffectTemplate() {
    Object* t = Object::CreateTemplate("EnemyDie");
    // Shown 10 units below the kill: the burst itself sits 10 units up.
    Object* burst = Object::Create("Burst", t);
    burst->SetLocalPosition(Vec3(0, 10, 0));
    auto red = Glow(Color(1.0f, 0.45f, 0.3f), 0.8f), pale = Glow(Color(1.0f, 0.85f, 0.6f), 0.6f);
    for (int i = 0; i < 10; ++i) {
        const float a = 0.628f * i, d = 0.4f + 0.25f * (i % 3);
        MeshChild(burst, "Shard", Sphere(0.1f + 0.04f * (i % 2), 5, Vec4(1)), i % 2 ? red : pale,
                  Vec3(d * std::cos(a), 0.1f * (i % 4), d * std::sin(a)));
    }
    burst->AddComponent<CrumbBurst>();
    return t;
}

Object* BuildLevelUpParticleTemplate() {
    Object* t = Object::CreateTemplate("LevelUpParticle");
    Object* anchor = MeshChild(t, "Cube", Sphere(0.18f, 6, Vec4(1)), Glow(Color(1.0f, 0.95f, 0.6f)));
    SparkRing(t, "Sparks", Color(1.0f, 0.85f, 0.35f), 1.2f, 16)->SetActive(true);
    auto* p = t->AddComponent<LevelUpParticle>();
    p->cube = anchor;
    return t;
}

Object* BuildEvolveBurst() {
    Object* o = Object::Create("EvolveBurst");
    // A flash of light at the middle and a ring of sparks flying out and up.
    MeshChild(o, "Flash", Sphere(1.1f, 10, Vec4(1)), Glow(Color(1.0f, 0.85f, 0.5f), 0.3f), Vec3(0, 0.2f, 0));
    auto gold = Glow(Color(1.0f, 0.85f, 0.35f), 0.95f), white = Glow(Color(1.0f, 1.0f, 0.9f), 0.9f);
    for (int i = 0; i < 20; ++i) {
        const float a = 6.2831853f * i / 20, d = 0.6f + 0.2f * (i % 3);
        MeshChild(o, "Spark", Sphere(0.09f + 0.03f * (i % 2), 5, Vec4(1)), i % 3 ? gold : white,
                  Vec3(d * std::cos(a), 0.2f + 0.15f * (i % 4), d * std::sin(a)));
    }
    auto* burst = o->AddComponent<CrumbBurst>();
    burst->squashesPlayer = false;
    burst->life = 1.1f;
    burst->spread = 5.0f;
    burst->rise = 2.5f;
    burst->fall = 3.0f;
    o->SetActive(false);
    return o;
}

}  // namespace pe::content
