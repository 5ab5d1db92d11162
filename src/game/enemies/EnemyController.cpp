#include "game/enemies/EnemyController.h"

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"
#include "engine/util/random.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/enemies/HeadingTween.h"
#include "game/ui/UIManager.h"

namespace pe {

namespace {

// Labelled species: label, the level at which it is Equal, and the levels at
// which it is Larger (-1 for none). Little at every other level.
struct LabelledSpecies {
    int species;
    const char* label;
    int equalAt;
    int largerA, largerB;
};

constexpr LabelledSpecies kLabelled[] = {
    {1, "LV.1", 0, -1, -1},   {2, "LV.2", 1, -1, -1},   {3, "LV.3", 2, 1, -1},     {4, "LV.4", 3, 2, -1},
    {5, "LV.5", 4, 3, -1},    {6, "LV.6", 5, 4, -1},    {7, "LV.7", 6, 5, -1},     {8, "LV.8", 7, 5, 6},
    {9, "LV.9", 8, 6, 7},     {12, "LV.1", 9, -1, -1},  {13, "LV.2", 10, 9, -1},   {14, "LV.3", 11, 10, -1},
    {15, "LV.4", 12, 11, -1}, {16, "LV.5", 13, 11, 12}, {17, "LV.6", 14, 12, 13},  {18, "LV.7", 15, 13, 14},
    {19, "LV.8", 16, 14, 15}, {20, "LV.9", 17, 15, 16}, {21, "LV.10", 18, 16, 17},
};

}  // namespace

EnemyTagRule EnemyController::TagRule(int species, int level) {
    switch (species) {
        case 0:
        case 11:
            return {0, nullptr};  // pellets and small shrimps are always prey
        case 10:
        case 22:
            return {3, nullptr};  // squid and pufferfish pause for an advert
        default:
            break;
    }
    for (const auto& s : kLabelled) {
        if (s.species != species) continue;
        if (level == s.equalAt) return {1, s.label};
        if (level == s.largerA || level == s.largerB) return {2, s.label};
        // The whale is never prey: below level 16 it keeps its template's tag.
        if (species == 21) return {-1, s.label};
        return {0, s.label};
    }
    return {-1, nullptr};
}

const char* EnemyController::TagName(int type) {
    switch (type) {
        case 0:
            return kTagEnemyLittle;
        case 1:
            return kTagEnemyEqual;
        case 2:
            return kTagEnemyLarger;
        case 3:
            return kTagEnemyAD;
        default:
            return nullptr;
    }
}

void EnemyController::Awake() {
    SetObjectTag();
}

void EnemyController::SetObjectTag() {
    const EnemyTagRule rule = TagRule(species(), DataSave::getInstance().GetCurrentLevel());
    if (rule.label) enemyName = rule.label;
    SetTag(rule.type);
}

void EnemyController::SetTag(int type) {
    if (const char* tag = TagName(type)) gameObject()->SetTag(tag);
}

void EnemyController::Start() {
    if (species() == 0) return;
    auto* box = gameObject()->GetComponent<BoxCollider>();
    if (!box) throw MissingReferenceError("there is no BoxCollider on \"" + gameObject()->name() + "\"");
    enemyHeight = box->bounds().size().y * gameObject()->localScale().y;
}

void EnemyController::OnEnable() {
    RandomDirection();
    randomLimitTime = randomTime;
    StartCoroutine(Wait());
}

Coroutine EnemyController::Wait() {
    for (;;) {
        co_await WaitForSeconds(1.0f);
        Timer();
    }
}

void EnemyController::Timer() {
    randomLimitTime -= 1;
    if (randomLimitTime <= 0) {
        RandomDirection();
        randomLimitTime = randomTime;
    }
}

void EnemyController::RandomDirection() {
    const int k = Engine::Get().random().Range(0, static_cast<int>(directionArr.size()));
    randomRotateNum = k;
    auto* turn = gameObject()->GetComponent<HeadingTween>();
    if (!turn) turn = gameObject()->AddComponent<HeadingTween>();
    turn->Begin(QuatFromEuler(Vec3(0, static_cast<float>(-directionArr[k]), 0)), 0.5f);
}

void EnemyController::Update() {
    if (GameUtil::GetInstance().isStopGame) return;
    auto* mover = gameObject()->GetComponent<CharacterController>();
    if (!mover)
        throw MissingReferenceError("there is no CharacterController on \"" + gameObject()->name() + "\"");
    mover->Move(gameObject()->forward() * Time::deltaTime() * moveSpeed);
}

void EnemyController::OnCollisionEnter(const Collision& collision) {
    if (Object* other = collision.other.TryGet()) HandleContact(other->tag());
}

void EnemyController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // The mover reports its hits on every Move that touches something; only the
    // start of a contact turns the enemy, as a collision would.
    const int64_t frame = Time::frameCount();
    Component* c = hit.collider.TryGet();
    const bool continuing = c && touching_.TryGet() == c && touchingFrame_ >= frame - 1;
    touching_ = c;
    touchingFrame_ = frame;
    if (continuing) return;
    if (Object* other = hit.gameObject.TryGet()) HandleContact(other->tag());
}

void EnemyController::HandleContact(const std::string& otherTag) {
    if (otherTag == "Wall") {
        RandomDirection();
        randomLimitTime = randomTime;
    } else if (otherTag == "Player") {
        gameObject()->Rotate(Vec3(0, -90, 0), true);
    }
}

void EnemyController::OnGUI() {
    const UIManager& ui = UIManager::Get();
    if (ui.IsPlaySuspended() || species() == 0 || species() == 11) return;
    worldPos = gameObject()->position() + Vec3(0, enemyHeight, 0);
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 screen = cam->WorldToScreenPoint(worldPos);
    if (screen.z <= 0) return;  // behind the camera: nothing sensible to draw
    pos = Vec2(screen.x, static_cast<float>(Screen::height()) - screen.y);
    const std::shared_ptr<Texture>& bg = ui.leveBg;
    if (!bg) return;
    bloodSize = GUI::skin().label.CalcSize(GUIContent(bg));
    levelBgWidth = bg->width();
    // The text of the previous label left the tint black: the background keeps
    // its own colours so that the black text stays readable on every label.
    GUI::color = Color::white();
    GUI::DrawTexture(
        Rect(pos.x - 0.5f * bloodSize.x, pos.y - 2 * bloodSize.y, 1.5f * levelBgWidth, bloodSize.y), bg);
    GUI::color = Color::black();
    auto& style = GUI::skin().label;
    style.fontSize = 25;
    style.fontStyle = FontStyle::Bold;
    GUI::Label(Rect(pos.x - bloodSize.x / 6, pos.y - 2.1f * bloodSize.y, static_cast<float>(levelBgWidth),
                    bloodSize.y),
               enemyName);
}

}  // namespace pe
