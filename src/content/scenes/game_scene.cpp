/*
 * Assembles the playable scene in one pass and registers that pass with the engine under the name
 * "game". Order matters throughout: the instance pool comes before everything that needs species
 * data, templates are built before the tables and managers that point at them, and the interface
 * exists before its labels and joystick are wired up. Objects are linked by plain assignment after
 * creation, so a new dependency has to be built above the line that uses it.
 */
#include "content/scenes/game_scene.h"

#include "content/ads/ad_manager_object.h"
#include "content/scenes/maps.h"
#include "content/templates/creature_templates.h"
#include "content/ui/game_interface.h"
#include "content/ui/localisation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite_art.h"
#include "engine/ui/ui_builder.h"
#include "game/data/SpeciesTypes.h"
#include "game/effects/CameraJuice.h"
#include "game/enemies/EnemyPool.h"
#include "game/pools/InstancePool.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ParticleManager.h"

#include "game/input/Rocker.h"
#include "game/player/CamerFollow.h"
#include "game/player/Game.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"

namespace pe::content {

namespace {

// Focus of the opening camera, which is placed relative to this point and turned to look at it.
constexpr Vec3 kSpawn{295.0f, 75.1977f, 275.0f};

}  // namespace

void BuildGameScene() {
    // The advert bridge survives scene changes: a later copy removes itself.
    pe::CreateADManager();
    EnsureLanguageManager();

    // The pool first: creating it loads the species catalogue.
    Object* poolObj = Object::Create("InstancePool");
    poolObj->AddComponent<InstancePool>();

    Object* cameraObj = Object::Create("Main Camera");
    cameraObj->SetTag("MainCamera");
    auto* camera = cameraObj->AddComponent<Camera>();
    camera->fieldOfView = 31;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 400;
    // The offset is 10 units long (8.66 across, 5 up), so the camera looks down at 30 degrees.
    cameraObj->SetPosition(kSpawn + Vec3(8.66f, 5.0f, 0));
    cameraObj->LookAt(kSpawn);

    Object* lightObj = Object::Create("Directional Light");
    lightObj->SetEulerAngles(Vec3(55, -40, 0));
    auto* light = lightObj->AddComponent<Light>();
    light->intensity = 1.05f;

    Object* map1 = BuildCellWorld();
    Object* map2 = BuildSeaFloor();
    // Both maps are built up front, but the scene starts with only the first one active; Game
    // receives both below.
    map2->SetActive(false);

    // Templates and their table.
    auto players = BuildPlayerTemplates();
    auto enemies = BuildEnemyTemplates();
    auto* types = Object::Create("SpeciesTypes")->AddComponent<SpeciesTypes>();
    // Entries are appended in index order, so an enemy's position in the table equals its index s
    // in the built templates. At least 23 templates must exist.
    for (int s = 0; s < 23; ++s) types->speciesTypes_Enemy.emplace_back(enemies[s]);
    for (Object* p : players) types->speciesTypes_Player.emplace_back(p);
    Object* gainLabel = BuildGainLabelTemplate();
    Object* bubble = BuildBubbleTemplate();
    Object* death = BuildDeathEffectTemplate();
    Object* levelUp = BuildLevelUpParticleTemplate();

    auto* uim = Object::Create("UIManager")->AddComponent<UIManager>();
    // The manager is passed in, so it has to exist before the interface is built.
    GameInterface ui = BuildGameInterface(uim);
    // Runs once the interface is complete, so the branch it is given already holds the built
    // elements.
    TranslateBranch(ui.canvas);
    Object::Create("BubbleParent");

    // Three sources: the music, and two channels of effects.
    Object* audio = Object::Create("AudioManager");
    // The sources are attached before AudioManager, so they are already on the object when that
    // component is added.
    for (int i = 0; i < 3; ++i) audio->AddComponent<AudioSource>();
    audio->AddComponent<AudioManager>();

    Object* particleParent = Object::Create("ParticleParent");
    auto* particles = Object::Create("ParticleManager")->AddComponent<ParticleManager>();
    particles->levelUpParticle = levelUp;
    particles->particleParent = particleParent;

    // Done last for the players because it needs both the interface and the effect templates. The
    // components are set on the templates themselves, and each must carry a PlayerController.
    for (Object* p : players) {
        auto* pc = p->GetComponent<PlayerController>();
        pc->expTemplate = ui.gainLabelTemplate;
        pc->bubbleTemplate = bubble;
        pc->enemyDieParticle = death;
    }
    (void)gainLabel;
    cameraObj->AddComponent<CamerFollow>();
    // After the follower: the shake and step back are laid over where it put the camera.
    cameraObj->AddComponent<CameraJuice>()->evolveBurst = BuildEvolveBurst();
    auto* game = Object::Create("Game")->AddComponent<Game>();
    game->map_1 = map1;
    game->map_2 = map2;
    // The component sits on the joystick's background and is given the knob's image, both taken
    // from the interface built above.
    auto* rocker = ui.rockerBg->AddComponent<Rocker>();
    rocker->rocker = ui.rocker->GetComponent<Image>();
    Object::Create("PlayerPool")->AddComponent<PlayerPool>();

    Object::Create("EnemyPool")->AddComponent<EnemyPool>();
}

void RegisterGameScene(Engine& engine) {
    // Passes a callback instead of building here, leaving it to the engine to run the
    // construction.
    engine.RegisterScene("game", [] { BuildGameScene(); });
}

}  // namespace pe::content
