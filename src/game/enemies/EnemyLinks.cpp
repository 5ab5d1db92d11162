/*
 * Forwards small calls to the singletons, the instance pool, the engine services and the GUI,
 * keeping no state of its own except one StandIn object. The player, the play state and the label
 * background are looked up in the component that owns them first and in the StandIn only when that
 * component is absent. Catalogue values are read anew on each call from the record of the saved
 * level, so a change of level shows at the next call. Callers keep an entry index below
 * EnemyEntryCount(), which is also what covers a missing catalogue or record.
 */
#include "game/enemies/EnemyLinks.h"

#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"
#include "engine/util/random.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/data/SpeciesTypes.h"
#include "game/enemies/EnemyLinksStandIn.h"
#include "game/enemies/HeadingTween.h"
#include "game/pools/InstancePool.h"

#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"

namespace pe::enemy_links {

// Built on the first call and kept from then on. The reference is writable, so whoever sets a
// field here changes what the fallbacks below return.
StandIn& standIn() {
    static StandIn s;
    return s;
}

int SavedLevel() {
    return DataSave::getInstance().GetCurrentLevel();
}
bool IsStopGame() {
    return GameUtil::GetInstance().isStopGame;
}

namespace {
// The saved level is used directly as an index, so this relies on the caller having found i below
// EnemyEntryCount(), which is 0 when the level has no record.
JsonValue Entry(int i) {
    const int level = SavedLevel();
    return GameUtil::GetInstance().speiesData[level]["enemyDataArr"][i];
}
}  // namespace

int EnemyEntryCount() {
    // Without a catalogue (its loading said why) or a record for the level
    // there are no enemy kinds; nothing more to report.
    const JsonValue& data = GameUtil::GetInstance().speiesData;
    const int level = SavedLevel();
    // The order of the tests matters: Count() is compared with the level only once the value is
    // known to be an array. With 19 records, levels 0 to 18 pass and -1 or 19 give 0.
    if (!data.HasValue() || !data.IsArray() || level < 0 || level >= data.Count()) return 0;
    return data[level]["enemyDataArr"].Count();
}
int EnemyEntrySpecies(int i) {
    return Entry(i).GetInt("enemyIndex");
}
int EnemyEntryDensity(int i) {
    return Entry(i).GetInt("enemyDensity");
}
std::string EnemyEntryDensityText(int i) {
    return Entry(i)["enemyDensity"].AsText();
}

Object* EnemyTemplate(int species) {
    return SpeciesTypes::_instance->GetTemplateByEnemyType(static_cast<Species>(species)).Get();
}

Object* CurrentPlayer() {
    if (PlayerPool::instance && PlayerPool::instance->currentPlayer)
        return PlayerPool::instance->currentPlayer.Get();
    return standIn().player.Get();
}

void WarmPool(Object* tmpl, int size, Object* parent, bool isActive) {
    InstancePool::Instance->WarmPoolNonStatic(tmpl, size, parent, isActive);
}
Object* CreateObject(Object* tmpl, Object* parent, const Vec3& position, const Quat& rotation) {
    return InstancePool::Instance->CreateObjectNonStatic(tmpl, parent, position, rotation);
}
void ReleaseObject(Object* copy) {
    InstancePool::Instance->ReleaseObjectNonStatic(copy);
}
int TemplatePoolLength(Object* tmpl) {
    return InstancePool::Instance->GetTemplatePoolLength(tmpl);
}
int UsedPoolLength(Object* tmpl) {
    return InstancePool::Instance->GetinstanceLookUpLength(tmpl);
}
void ForgetAllPools() {
    InstancePool::Instance->RealeaseAllSpace();
}

bool IsPlaySuspended() {
    if (UIManager::_instance) return UIManager::_instance->isDie || UIManager::_instance->isUpLevel;
    return standIn().suspended;
}

Vec2 InsideUnitCircle() {
    return Engine::Get().random().InsideUnitCircle();
}
int RandomRange(int lo, int hi) {
    return Engine::Get().random().Range(lo, hi);
}

void TweenRotation(Object* o, const Vec3& euler, float seconds) {
    // The component is added at the first turn and reused afterwards, so a new turn replaces the
    // running one instead of two tweens writing the same rotation.
    auto* t = o->GetComponent<HeadingTween>();
    if (!t) t = o->AddComponent<HeadingTween>();
    t->Begin(QuatFromEuler(euler), seconds);
}

void MoveCharacter(Object* o, const Vec3& d) {
    if (auto* cc = o->GetComponent<CharacterController>())
        cc->Move(d);
    else
        throw MissingReferenceError("there is no CharacterController on \"" + o->name() + "\"");
}

float BoxColliderHeight(Object* o) {
    auto* box = o->GetComponent<BoxCollider>();
    if (!box) throw MissingReferenceError("there is no BoxCollider on \"" + o->name() + "\"");
    return box->bounds().size().y;
}

// On both false returns `screen` is left as it was, so the caller must test the result before
// using the point.
bool WorldToScreenPoint(const Vec3& world, Vec2& screen) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) return false;  // behind the camera: nothing sensible to draw
    screen = Vec2(s.x, s.y);
    return true;
}

float ScreenHeight() {
    return static_cast<float>(Screen::height());
}

namespace {
std::shared_ptr<Texture> LevelBg() {
    if (UIManager::_instance) return UIManager::_instance->leveBg;
    return standIn().levelBackground;
}
}  // namespace

// The outputs are written only when a texture exists. DrawLevelBackground fetches the texture
// again without a test, so it belongs after a call here that returned true.
bool LevelBackground(Vec2& contentSize, int& pixelWidth) {
    auto bg = LevelBg();
    if (!bg) return false;
    contentSize = GUI::skin().label.CalcSize(GUIContent(bg));
    pixelWidth = bg->width();
    return true;
}

void DrawLevelBackground(float x, float y, float w, float h) {
    // The text of the previous label left the tint black: the background keeps
    // its own colours so that the black text stays readable on every label.
    GUI::color = Color::white();
    GUI::DrawTexture(Rect(x, y, w, h), LevelBg());
}

void DrawLevelText(const std::string& text, float x, float y, float w, float h) {
    GUI::color = Color::black();
    // This is a reference into the shared skin: the size and the bold face stay set after the
    // call, and so does the black tint, for whatever is drawn or measured next.
    auto& style = GUI::skin().label;
    style.fontSize = 25;
    style.fontStyle = FontStyle::Bold;
    GUI::Label(Rect(x, y, w, h), text);
}

}  // namespace pe::enemy_links
