// What the player, camera and joystick components need from the rest of the
// game (saved progress, globals, template table, instance pool, sounds,
// enemies) and from engine facilities still being wired in (tweens), gathered
// behind small functions so the components read like their design and the
// wiring to other subsystems lives in one place.
#pragma once
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace pe {

class Object;
class Component;

namespace player_links {

// --- saved progress and globals -------------------------------------------
/// The saved current level (GetCurrentLevel).
int SavedLevel();
/// The saved current level read by its key (GetIntVal of "currentLev").
int SavedLevelByKey();
/// Adds to the experience saved for the level (SetGetExpValue).
void AddSavedExp(int amount);
/// The experience saved for the level.
int SavedExp();
/// Play has started (isCanStartGame).
bool CanStartGame();
/// The double-experience boost is on (isGetDoubleExp).
bool DoubleExp();

// --- sound names and the audio player ----------------------------------------
extern const std::string EAT_NAME, EATYINGYANG_NAME, PENGZHUANG_NAME;
/// DELETE_1NAME .. DELETE_6NAME.
const std::string& DeleteName(int index);
void PlayEffectAudio(const std::string& name);
void PlayEffectAudio_1(const std::string& name);
void PhoneVibrate(float time);

// --- templates, the instance pool and the enemies ----------------------------
/// The player template of a level (raises the index error outside the table).
Object* PlayerTemplate(int level);
void WarmPool(Object* tmpl, int size, Object* parent, bool isActive);
Object* CreateObject(Object* tmpl, Object* parent, const Vec3& position, const Quat& rotation);
void ReleaseObject(Object* copy);
/// Takes back enemies out of range of the player.
void JudgeIsOutRange();
/// Takes back an eaten enemy.
void JudgeIsDie(Object* enemy);

// --- tweens ------------------------------------------------------------------
/// Tweens the object's uniform local scale to `target` over `seconds`; dies with the object.
void TweenScale(Object* o, float target, float seconds, std::function<void()> onComplete);
/// Tweens a float from `from` to `to` over `seconds` through `setter`; dies with the owner.
void TweenFloat(Component* owner, float from, float to, float seconds, std::function<void(float)> setter,
                std::function<void()> onComplete = nullptr);
/// Tweens the object's local y to `y` over `seconds`; dies with the object.
void TweenLocalY(Object* o, float y, float seconds, std::function<void()> onComplete);

}  // namespace player_links
}  // namespace pe
