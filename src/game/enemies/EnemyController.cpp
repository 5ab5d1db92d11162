#include "game/enemies/EnemyController.h"

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"
#include "engine/util/random.h"
#include "game/data/CreatureTable.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/enemies/EnemyLabels.h"
#include "game/enemies/HeadingTween.h"
#include "game/ui/UIManager.h"

namespace pe {

void EnemyController::Awake() {
    SetObjectTag();
}

void EnemyController::SetObjectTag() {
    const EnemyTagRule rule = CreatureTable::TagRule(species(), DataSave::getInstance().GetCurrentLevel());
    // A rule without a label keeps the text already set on the template.
    if (rule.label) enemyName = rule.label;
    SetTag(rule.tag);
}

void EnemyController::SetTag(SizeTag tag) {
    if (const char* name = CreatureTable::TagName(tag)) gameObject()->SetTag(name);
}

void EnemyController::Start() {
    if (speciesName == EnemySpecies::营养小球) return;
    auto* box = gameObject()->GetComponent<BoxCollider>();
    if (!box) throw MissingReferenceError("there is no BoxCollider on \"" + gameObject()->name() + "\"");
    // The world bounds already carry the copy's scale: scaling them again would
    // float the label far above a large creature and sink it into a small one.
    enemyHeight = box->bounds().size().y;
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
    // With randomTime 4 the countdown runs 3, 2, 1, 0, so the heading changes on the fourth tick,
    // and a value of 1 or less changes it on each tick.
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
    // The tween is added on the first turn and reused afterwards, so templates need not carry one.
    if (!turn) turn = gameObject()->AddComponent<HeadingTween>();
    // The table value is negated: index 0 holds 20 and gives a yaw of -20. The table has each
    // angle with both signs, so the set of possible headings stays the same.
    turn->Begin(QuatFromEuler(Vec3(0, static_cast<float>(-directionArr[k]), 0)), 0.5f);
}

void EnemyController::Update() {
    if (GameUtil::GetInstance().isStopGame) return;
    CharacterController* mover = mover_.TryGet();
    if (!mover) {
        mover = gameObject()->GetComponent<CharacterController>();
        if (!mover)
            throw MissingReferenceError("there is no CharacterController on \"" + gameObject()->name() +
                                        "\"");
        mover_ = mover;
    }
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
    const bool same = c && touching_.TryGet() == c;
    const bool continuing = same && touchingFrame_ >= frame - 1;
    if (!same) touching_ = hit.collider;
    touchingFrame_ = frame;
    if (continuing) return;
    if (Object* other = hit.gameObject.TryGet()) HandleContact(other->tag());
}

void EnemyController::HandleContact(const std::string& otherTag) {
    if (otherTag == "Wall") {
        RandomDirection();
        // Refilling the countdown gives the heading taken at the wall its full time before the
        // ticker draws another.
        randomLimitTime = randomTime;
    } else if (otherTag == "Player") {
        gameObject()->Rotate(Vec3(0, -90, 0), true);
    }
}

void EnemyController::OnGUI() {
    const UIManager& ui = UIManager::Get();
    // Pellets and small shrimps carry no label.
    if (ui.IsPlaySuspended() || speciesName == EnemySpecies::营养小球 || speciesName == EnemySpecies::虾米)
        return;
    if (!ui.leveBg || !Camera::main()) return;
    // Whether, where and how strongly this label shows is decided for all
    // enemies at once: a few at a time, never over the interface.
    EnemyLabels::LayOut(*this);
    if (labelAlpha <= 0) return;
    const EnemyLabels::Box box = EnemyLabels::EnemyBox(pos + Vec2(0, labelShift), bloodSize,
                                                       static_cast<float>(levelBgWidth), labelScale);
    // The text of the previous label left the tint black: the background keeps
    // its own colours so that the black text stays readable on every label.
    GUI::color = Color::white().WithAlpha(labelAlpha);
    GUI::DrawTexture(box.background, ui.leveBg);
    GUI::color = Color::black().WithAlpha(labelAlpha);
    auto& style = GUI::skin().label;
    style.fontSize = EnemyLabels::FontSize(labelScale);
    style.fontStyle = FontStyle::Bold;
    GUI::Label(box.text, enemyName);
}

}  // namespace pe
