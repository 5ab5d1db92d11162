// What the enemy components need from the rest of the game and the engine,
// gathered behind small functions so that the components read like their
// design and the wiring to other subsystems lives in one place.
#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace pe {

class Object;

namespace enemy_links {

// --- saved progress and globals --------------------------------------------
/// The saved current level ("currentLev").
int SavedLevel();
/// True while the game is paused (enemies stand still).
bool IsStopGame();

// --- the species catalogue (the current level's record) --------------------
/// Number of enemy entries of the current level's record.
int EnemyEntryCount();
/// "enemyIndex" of enemy entry i of the current level's record.
int EnemyEntrySpecies(int i);
/// "enemyDensity" of enemy entry i of the current level's record.
int EnemyEntryDensity(int i);
/// Text form of "enemyDensity" of enemy entry i.
std::string EnemyEntryDensityText(int i);

// --- templates and the player ----------------------------------------------
/// The enemy template of an enemy species number.
Object* EnemyTemplate(int species);
/// The current player creature (raises the engine's error when there is none).
Object* CurrentPlayer();

// --- the instance pool --------------------------------------------------------
void WarmPool(Object* tmpl, int size, Object* parent, bool isActive);
Object* CreateObject(Object* tmpl, Object* parent, const Vec3& position, const Quat& rotation);
void ReleaseObject(Object* copy);
int TemplatePoolLength(Object* tmpl);
int UsedPoolLength(Object* tmpl);
void ForgetAllPools();

// --- interface play state -----------------------------------------------------
/// True while the creature is dead or an evolution is under way.
bool IsPlaySuspended();

// --- engine facilities ----------------------------------------------------------
/// A uniformly random point inside the unit circle.
Vec2 InsideUnitCircle();
/// A random integer in [minInclusive, maxExclusive).
int RandomRange(int minInclusive, int maxExclusive);
/// Tweens the object's world rotation to the Euler angles over `seconds`, the short way.
void TweenRotation(Object* o, const Vec3& eulerDegrees, float seconds);
/// Moves the object by a world displacement with collisions (its character mover).
void MoveCharacter(Object* o, const Vec3& displacement);
/// Height of the world-space bounds of the object's box collider (0 without one).
float BoxColliderHeight(Object* o);

// --- GUI pass ---------------------------------------------------------------------
/// The main camera's screen point of a world point (pixels, origin bottom-left);
/// false when the scene has no main camera.
bool WorldToScreenPoint(const Vec3& world, Vec2& screen);
/// Screen height in pixels.
float ScreenHeight();
/// The label background of the interface: the size the GUI label style gives a
/// content holding it, and its pixel width. False when there is none.
bool LevelBackground(Vec2& contentSize, int& pixelWidth);
/// Draws the label background in a GUI rectangle (origin top-left).
void DrawLevelBackground(float x, float y, float w, float h);
/// GUI tint black, label style font size 25 bold, then the text in the rectangle.
void DrawLevelText(const std::string& text, float x, float y, float w, float h);

}  // namespace enemy_links
}  // namespace pe
