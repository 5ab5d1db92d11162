// EnemyController: the behaviour on every enemy template. Tags each copy as
// smaller than, equal to or larger than the player (or as an advert creature)
// from its species and the saved level, makes it wander (constant speed along
// its facing, a new heading every few seconds and at walls, a quarter turn at
// the player), and draws its level label above it in the GUI pass.
#pragma once
#include <array>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "game/data/CreatureTable.h"
#include "game/data/EnemySpecies.h"

namespace pe {

class EnemyController : public Behaviour<EnemyController> {
    PE_COMPONENT(EnemyController)
  public:
    /// Which enemy species this is, set on each template.
    EnemySpecies speciesName = EnemySpecies::营养小球;
    /// Forward speed in world units per second.
    float moveSpeed = 3;
    /// Timer ticks (seconds) between heading changes.
    float randomTime = 4;
    /// The label text.
    std::string enemyName = "LV.3";
    /// Height above the enemy's position at which the label is anchored.
    float enemyHeight = 0;
    /// Index into directionArr of the last heading drawn.
    int randomRotateNum = 0;
    /// Heading table in degrees.
    std::array<int, 14> directionArr{20, 30, 50, 70, 90, 130, 150, -20, -30, -50, -70, -90, -130, -150};
    /// Timer ticks left until the next heading change.
    float randomLimitTime = 0;
    // Working values of the label.
    Vec3 worldPos{0};
    Vec2 pos{0};
    Vec2 bloodSize{0};
    int levelBgWidth = 0;
    // How the label is shown this frame (EnemyLabels lays every label out once a frame).
    /// Opacity, fading in and out (0: not drawn).
    float labelAlpha = 0;
    /// Size over the label's size in a 1280 x 720 window.
    float labelScale = 1;
    /// Pixels the label is moved down to clear the interface above it.
    float labelShift = 0;
    /// The frame the label was last laid out in.
    int64_t labelFrame = -1;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    /// The mover ran into something; a new contact counts like a collision.
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;
    void OnGUI() override;

    /// Reads the saved level and sets the label and the size tag.
    void SetObjectTag();
    /// Sets the scene tag of a size tag; SizeTag::None sets none.
    void SetTag(SizeTag tag);
    /// One-second timer tick: a new heading when the countdown runs out.
    void Timer();
    /// Turns (over 0.5 s) to a heading drawn from directionArr.
    void RandomDirection();
    /// What a contact with an object of this tag does ("Wall", "Player").
    void HandleContact(const std::string& otherTag);

  private:
    Coroutine Wait();
    /// The species as its number.
    int species() const { return static_cast<int>(speciesName); }
    /// Collider the mover was touching after the previous Move (a contact lasts while it is hit).
    Ref<Component> touching_;
    int64_t touchingFrame_ = -1;
    /// The mover on this object, looked up once.
    Ref<CharacterController> mover_;
};

}  // namespace pe
