#include "content/scenes/game_scene.h"

#include "content/scenes/maps.h"
#include "content/templates/creature_templates.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "content/ads/ad_manager_object.h"
#include "game/data/species_types.h"
#include "game/enemies/EnemyPool.h"
#include "game/pools/instance_pool.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ParticleManager.h"

#if __has_include("game/player/PlayerPool.h") && __has_include("game/ui/UIManager.h")
#include "game/input/Rocker.h"
#include "game/player/CamerFollow.h"
#include "game/player/Game.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"
#define PE_HAS_PLAYER 1
#endif

namespace pe::content {

namespace {

constexpr Vec3 kSpawn{295.0f, 75.1977f, 275.0f};

/// A texture of a rounded label background for the level labels.
std::shared_ptr<Texture> LevelLabelBackground() {
    art::PanelStyle style;
    style.fill = Color(1.0f, 0.97f, 0.86f, 0.92f);
    style.outline = Color(0.35f, 0.22f, 0.12f, 1);
    style.outlineWidth = 3;
    style.radius = 14;
    return art::RoundedPanel(64, 30, style, "leveBg")->texture;
}

struct Interface {
    Object* canvas;
    Object* expParent;
    Object* expBg;
    Object* rockerBg;
    Object* rocker;
};

Interface BuildInterface() {
    Interface ui{};
    ui.canvas = ui::CreateCanvas("Canvas", 0);
    Object* gamePanel = ui::CreateElement("GamePanel", ui.canvas, Vec2(0), Vec2(1920, 1080));
    gamePanel->rectTransform()->SetAnchors(Vec2(0), Vec2(1));
    gamePanel->rectTransform()->SetSizeDelta(Vec2(0));

    // The experience bar across the top.
    art::PanelStyle barStyle;
    barStyle.fill = Color(0.12f, 0.10f, 0.16f, 0.75f);
    barStyle.outline = Color(1, 1, 1, 0.85f);
    barStyle.outlineWidth = 3;
    barStyle.radius = 18;
    ui.expBg = ui::CreateElement("ExpBg", gamePanel, Vec2(0, -70), Vec2(900, 40), Vec2(0.5f, 1));
    auto* bg = ui::AddImage(ui.expBg, art::RoundedPanel(900, 40, barStyle, "ExpBg"));
    bg->type = Image::Type::Sliced;
    Object* fill = ui::CreateElement("ExpValue", ui.expBg, Vec2(0), Vec2(884, 26));
    art::PanelStyle fillStyle;
    fillStyle.fill = Color(0.45f, 0.95f, 0.55f);
    fillStyle.shadeTop = Color(1, 1, 1);
    fillStyle.shadeBottom = Color(0.7f, 0.8f, 0.7f);
    fillStyle.radius = 12;
    auto* fillImg = ui::AddImage(fill, art::RoundedPanel(884, 26, fillStyle, "ExpValue"));
    fillImg->type = Image::Type::Filled;
    fillImg->fillMethod = Image::FillMethod::Horizontal;
    fillImg->SetFillAmount(0);

    // Gain labels and orbs live here, above the rest of the play layer.
    ui.expParent = ui::CreateElement("ExpParent", gamePanel, Vec2(0), Vec2(1920, 1080));
    ui.expParent->rectTransform()->SetAnchors(Vec2(0), Vec2(1));
    ui.expParent->rectTransform()->SetSizeDelta(Vec2(0));

    // The joystick pad and its knob, lower left.
    ui.rockerBg = ui::CreateElement("rockerBg", gamePanel, Vec2(-688, -293), Vec2(300, 300));
    ui::AddImage(ui.rockerBg, art::Disc(300, Color(1, 1, 1, 0.18f), Color(1, 1, 1, 0.55f), 5, "rockerBg"));
    ui.rocker = ui::CreateElement("rocker", ui.rockerBg, Vec2(0), Vec2(130, 130));
    ui::AddImage(ui.rocker, art::Disc(130, Color(1, 1, 1, 0.75f), Color(0.3f, 0.5f, 0.6f, 0.9f), 4, "rocker"));
    return ui;
}

}  // namespace

void BuildGameScene() {
    // The advert bridge survives scene changes: a later copy removes itself.
    game::CreateADManager();

    // The pool first: creating it loads the species catalogue.
    Object* poolObj = Object::Create("InstancePool");
    poolObj->AddComponent<InstancePool>();

    Object* cameraObj = Object::Create("Main Camera");
    cameraObj->SetTag("MainCamera");
    auto* camera = cameraObj->AddComponent<Camera>();
    camera->fieldOfView = 31;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 400;
    cameraObj->SetPosition(kSpawn + Vec3(8.66f, 5.0f, 0));
    cameraObj->LookAt(kSpawn);

    Object* lightObj = Object::Create("Directional Light");
    lightObj->SetEulerAngles(Vec3(55, -40, 0));
    auto* light = lightObj->AddComponent<Light>();
    light->intensity = 1.05f;

    Object* map1 = BuildCellWorld();
    Object* map2 = BuildSeaFloor();
    map2->SetActive(false);

    // Templates and their table.
    auto players = BuildPlayerTemplates();
    auto enemies = BuildEnemyTemplates();
    auto* types = Object::Create("SpeciesTypes")->AddComponent<SpeciesTypes>();
    for (int s = 0; s < 23; ++s) types->speciesTypes_Enemy.emplace_back(enemies[s]);
    for (Object* p : players) types->speciesTypes_Player.emplace_back(p);
    Object* gainLabel = BuildGainLabelTemplate();
    Object* bubble = BuildBubbleTemplate();
    Object* death = BuildDeathEffectTemplate();
    Object* levelUp = BuildLevelUpParticleTemplate();

    Interface ui = BuildInterface();
    Object::Create("BubbleParent");

    Object* audio = Object::Create("AudioManager");
    audio->AddComponent<AudioManager>();

    Object* particleParent = Object::Create("ParticleParent");
    auto* particles = Object::Create("ParticleManager")->AddComponent<ParticleManager>();
    particles->levelUpParticle = levelUp;
    particles->particleParent = particleParent;

#ifdef PE_HAS_PLAYER
    for (Object* p : players) {
        auto* pc = p->AddComponent<PlayerController>();
        pc->expTemplate = gainLabel;
        pc->bubbleTemplate = bubble;
        pc->enemyDieParticle = death;
    }
    auto* uim = Object::Create("UIManager")->AddComponent<UIManager>();
    uim->leveBg = LevelLabelBackground();
    cameraObj->AddComponent<CamerFollow>();
    auto* game = Object::Create("Game")->AddComponent<Game>();
    game->map_1 = map1;
    game->map_2 = map2;
    auto* rocker = ui.rockerBg->AddComponent<Rocker>();
    rocker->rocker = ui.rocker->GetComponent<Image>();
    Object::Create("PlayerPool")->AddComponent<PlayerPool>();
#else
    (void)gainLabel;
    (void)bubble;
    (void)death;
    (void)LevelLabelBackground;
#endif

    Object::Create("EnemyPool")->AddComponent<EnemyPool>();
}

void RegisterGameScene(Engine& engine) { engine.RegisterScene("game", [] { BuildGameScene(); }); }

}  // namespace pe::content
