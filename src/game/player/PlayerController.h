// PlayerController: the behaviour of the player creature. The joystick hands
// it a direction every physics tick (Move); its trigger contacts eat small
// enemies and pay experience from a fixed table, its solid contacts bounce it
// off equal and larger ones (the larger ones hurt it); eating shows a rising
// gain label, a bubble or death effect and a chain of eating sounds. It also
// carries the creature's health, health bar and invincibility.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_types.h"

namespace pe {

class Rigidbody;
class Camera;
class Material;
class Texture;

class PlayerController : public Behaviour<PlayerController> {
    PE_COMPONENT(PlayerController)
  public:
    /// The most recently created player component (the current creature).
    inline static Ref<PlayerController> instance;

    /// Glide speed (world units per second); the speed boost scales it.
    float moveSpeed = 3;
    /// Turning rate (interpolation factor per second).
    float turnSpeed = 15;
    /// The creature's physics body, fetched on the first frame.
    Ref<Rigidbody> rigi;
    /// The main camera, fetched on the first frame.
    Ref<Camera> camera;
    /// The level label drawn above the creature ("LV." and a number).
    std::string playerName = "LV.3";
    /// Height of the creature (box collider height times vertical scale), from the first frame.
    float playerHeight = 0;
    /// Health bar images: fills for 3, 2 and 1 health, and the empty background.
    std::shared_ptr<Texture> blood_red, blood_red_1, blood_red_2, blood_black;
    /// Not read by any operation.
    std::vector<std::shared_ptr<Texture>> blood_RedArr;
    /// Not read by any operation.
    int playerAllHP = 3;
    /// The invincibility boost is active.
    bool isInvincible = false;
    /// Not read by any operation (the flag in use is GameUtil's isGetDoubleExp).
    bool isDoubleExp = false;
    /// In the protection time after a hit.
    bool isAgainInjured = false;
    /// Template of the experience gain label.
    Ref<Object> expTemplate;
    /// Container of gain labels ("ExpParent"), found on the first frame.
    Ref<Object> expParent;
    /// Template of the bubble shown where something was eaten.
    Ref<Object> bubbleTemplate;
    /// Container of bubbles and death effects ("BubbleParent"), found on the first frame.
    Ref<Object> bubbleParent;
    /// Template of a killed enemy's death effect.
    Ref<Object> enemyDieParticle;
    /// Skin materials: 0 normal, 1 invincible.
    std::array<std::shared_ptr<Material>, 2> twoMaters;
    /// Blinks left in the protection time.
    int flickerTimes = 6;
    /// World height on the first frame (only logged).
    float playerBeginPosY = 0;
    /// The creature's first child: its visible skin.
    Ref<Object> skinMeshObj;
    /// Health, 3 down to 0.
    int playerHP = 3;
    /// The health bar is visible.
    bool isCanShowHP = true;
    /// Where the level label and bar were drawn last (GUI pixels, top-left origin):
    /// enemy labels keep clear of it.
    Rect labelBounds;
    /// The frame they were drawn in (-1: never).
    int64_t labelFrame = -1;
    /// Contacts may eat (the eating lock).
    bool isCanEatEnemy = false;
    /// The enemy being killed.
    Ref<Object> willKillEnemy;
    /// A kill shows the death effect rather than the bubble.
    bool enemyDieIsLarger = false;
    /// Orbs for the next gain label.
    int expPointNum = 0;
    /// Not read by any operation.
    Vec3 m_preVelocity{0};
    /// Steering is allowed (false for 1 s after a bounce).
    bool isCanMove = false;
    /// The last Move carried a direction and steering was allowed.
    bool isMoving = false;
    /// Glow colour choice (0: white); never changed.
    int indexLight = 0;
    /// Position in the chain of quick eats (0..5).
    int eatIndex = 0;
    /// The eat-chain window is running.
    bool isCanCountTime = false;
    /// Seconds left in the eat-chain window.
    float eatInterVal = 2;
    /// Heading of the last steering direction (degrees; 0 faces +z, 90 faces +x).
    float angleOfLine = 0;

    /// A creature's behaviour with the editor's values.
    PlayerController();
    /// A copy for a template copy (handles inside the tree follow it).
    PlayerController(const PlayerController&);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;
    void OnGUI() override;

    // --- steering -------------------------------------------------------------
    /// Glides along the world direction at moveSpeed and turns towards it.
    void Move(const Vec3& direction);
    /// Steering allowed again (1 s after a bounce).
    void ResetRun();
    /// After one physics step, halves the moveSpeed of the enemy behaviour on `enemy`.
    Coroutine RecoverSpeed(Ref<Object> enemy);

    // --- eating and experience ---------------------------------------------
    /// Eats willKillEnemy: sounds, take-back, experience, bubble; reopens the eating lock.
    void KillAttackEnemy();
    /// Experience of an enemy copy by name; saves it and sets expPointNum for listed names.
    int GetExp(const std::string& enemyName);
    /// Plays the next sound of the eat chain and restarts its 2 s window.
    void PlayEatSoundEffect();
    /// A rising gain label at the screen point of `position`, and its orbs.
    void ShowExp(const Vec3& position, int amount);
    /// Gives a gain label back to its pool.
    void ReleaseExpUI(Object* label);
    /// A bubble (or, when isLarger, a death effect 10 units below) at `position`, for 4 s.
    void ShowBubble(const Vec3& position, bool isLarger);
    /// Gives one bubble back 4 s after it was shown.
    Coroutine ReleaseBubble(Ref<Object> bubble);
    /// Gives back every bubble and death effect still shown.
    void RealeaseAllBubble();
    /// True exactly for "Sphere(Clone)".
    bool JudgeIsHarm(const std::string& enemyName);

    // --- health and invincibility -------------------------------------------
    /// A hit by a larger enemy: one health point, protection time or death.
    void HurtStep();
    /// Hides the health bar above the creature.
    void SetHPHide();
    /// Starts the protection after a hit: the shield shows and further hits do nothing.
    void StopAgainInjured();
    /// One blink of the protection: the skin hides and comes back 0.3 s later.
    void SetShowSkin();
    /// Brings the skin back after a blink; after the sixth, the protection ends.
    Coroutine AgainFlicker();
    /// Starts invincibility: the invincible skin, no harm from larger enemies.
    void SetInvincible();
    /// Ends invincibility: the normal skin again.
    void CancleInvincible();
    /// Stops the skin's glow after half a second.
    Coroutine Recover();
    /// Kept for the designers; does nothing.
    void PlayRedLight();
    /// Kept for the designers; does nothing.
    void PlayWhiteLight();
    /// Kept for the designers; does nothing.
    void RecoverFormRed();

    /// One row of the experience table.
    struct ExpAward {
        int exp;   ///< Experience saved.
        int orbs;  ///< Orb count, or -1 to keep the previous one.
    };
    /// The table row of an enemy copy name; nullptr for unlisted names.
    static const ExpAward* FindExpAward(const std::string& enemyName);

  private:
    /// Pushes the creature back along world z and blocks steering for a second.
    void Bounce();
    /// Puts skin material `index` on the creature's first child.
    void ApplySkinMaterial(int index);
};

}  // namespace pe
