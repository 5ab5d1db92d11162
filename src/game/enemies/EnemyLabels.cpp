#include "game/enemies/EnemyLabels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/data/CreatureTable.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyPool.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPool.h"
#include "game/ui/UIManager.h"

namespace pe {

namespace {

// The interface's scale in the 1280 x 720 window the labels were drawn for.
constexpr float kDesignScale = 2.0f / 3.0f;

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    const float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// What a label is to the player, most important first.
int Importance(const Object& enemy) {
    if (enemy.CompareTag(kTagEnemyLarger)) return 0;
    if (enemy.CompareTag(kTagEnemyEqual)) return 1;
    if (enemy.CompareTag(kTagEnemyAD)) return 3;
    return 2;
}

bool HasLabel(const EnemyController& e) {
    return e.speciesName != EnemySpecies::营养小球 && e.speciesName != EnemySpecies::虾米;
}

// Walks an interface tree, collecting what it draws (screen pixels, bottom-left origin).
void Collect(const Object* o, const Object* skip, float screenArea, std::vector<Rect>& out) {
    if (!o || !o->activeInHierarchy() || o == skip) return;
    if (const RectTransform* rt = o->rectTransform()) {
        for (const Graphic* g : o->GetComponents<Graphic>()) {
            if (!g->enabled() || g->drawColor().a < 0.05f) continue;
            const Rect r = rt->GetWorldRect();
            if (r.width < 1 || r.height < 1) continue;  // shrunk away (a closed dialog)
            // A full-screen picture the finger passes through is an effect laid over
            // the game (the hit vignette), not a panel: the world stays in view.
            if (!g->raycastTarget && r.width * r.height > 0.8f * screenArea) continue;
            out.push_back(r);
        }
    }
    for (int i = 0; i < o->childCount(); ++i) Collect(o->GetChild(i), skip, screenArea, out);
}

// Opacity by the enemy's distance from the player: full within half the
// take-back distance, kFarAlpha at it.
float DistanceAlpha(float distance, float outside) {
    const float near = 0.5f * outside;
    if (outside <= 0 || distance <= near) return 1;
    const float t = std::min(1.0f, (distance - near) / (outside - near));
    return 1 + (EnemyLabels::kFarAlpha - 1) * t;
}

// Moves a label down, at most its own height, until it clears the top of the
// screen and the interface above it (the experience bar): labels of creatures
// just below the bar stay readable. False when it cannot be drawn clear.
bool Settle(Rect& bounds, const Rect& screen, const std::vector<Rect>& covered, float& shift) {
    shift = 0;
    if (bounds.xMin() < screen.xMin() || bounds.xMax() > screen.xMax()) return false;
    const float most = bounds.height;
    for (int attempt = 0; attempt < 3; ++attempt) {
        float need = screen.yMin() - bounds.yMin();
        for (const Rect& r : covered)
            if (EnemyLabels::Overlap(bounds, r, EnemyLabels::kGap))
                need = std::max(need, r.yMax() + EnemyLabels::kGap - bounds.yMin());
        if (need <= 0) return bounds.yMax() <= screen.yMax();
        shift += need;
        bounds.y += need;
        if (shift > most) return false;
    }
    return false;
}

float Approach(float from, float to, float step) {
    return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

}  // namespace

Rect EnemyLabels::Box::bounds() const {
    return Union(background, text);
}

EnemyLabels::Box EnemyLabels::EnemyBox(Vec2 anchor, Vec2 content, float pictureWidth, float scale) {
    const Vec2 c = content * scale;
    const float w = pictureWidth * scale;
    return {Rect(anchor.x - 0.5f * c.x, anchor.y - 2 * c.y, 1.5f * w, c.y),
            Rect(anchor.x - c.x / 6, anchor.y - 2.1f * c.y, w, c.y)};
}

float EnemyLabels::LabelScale() {
    const UIManager* ui = UIManager::_instance.TryGet();
    const Object* o = ui ? ui->GamePanel.TryGet() : nullptr;
    const Canvas* canvas = nullptr;
    for (; o && !canvas; o = o->parent()) canvas = o->GetComponent<Canvas>();
    if (!canvas) return 1;
    const float s = canvas->ScaleFor(Screen::width(), Screen::height()) / kDesignScale;
    // Never so small that "LV.10" cannot be read.
    return std::max(s, 0.6f);
}

int EnemyLabels::FontSize(float scale) {
    return std::max(1, static_cast<int>(std::lround(25 * scale)));
}

std::vector<Rect> EnemyLabels::InterfaceRects() {
    std::vector<Rect> out;
    if (!Engine::Exists()) return out;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const UIManager* ui = UIManager::_instance.TryGet();
    const Object* effects = ui ? ui->expParent.TryGet() : nullptr;
    for (const Canvas* c : Engine::Get().ui().Canvases()) Collect(c->gameObject(), effects, w * h, out);
    for (Rect& r : out) r.y = h - r.y - r.height;  // to the GUI's top-left origin
    return out;
}

bool EnemyLabels::Overlap(const Rect& a, const Rect& b, float gap) {
    return a.xMin() - gap < b.xMax() && b.xMin() < a.xMax() + gap && a.yMin() - gap < b.yMax() &&
           b.yMin() < a.yMax() + gap;
}

void EnemyLabels::LayOut(EnemyController& enemy) {
    if (enemy.labelFrame != Time::frameCount()) LayOutAll(&enemy);
}

void EnemyLabels::LayOutAll(EnemyController* extra) {
    const int64_t frame = Time::frameCount();
    std::vector<EnemyController*> enemies;
    if (const EnemyPool* pool = EnemyPool::instance.TryGet())
        for (const Ref<Object>& r : pool->enemyList)
            if (Object* o = r.TryGet(); o && o->activeInHierarchy())
                if (auto* e = o->GetComponent<EnemyController>(); e && e != extra) enemies.push_back(e);
    if (extra) enemies.push_back(extra);

    const UIManager* ui = UIManager::_instance.TryGet();
    Camera* cam = Camera::main();
    const Texture* bg = ui ? ui->leveBg.get() : nullptr;
    const float scale = LabelScale();
    const float screenW = static_cast<float>(Screen::width()), screenH = static_cast<float>(Screen::height());
    const Rect screen(0, 0, screenW, screenH);

    // The interface, and the creature's own label where it was drawn last.
    std::vector<Rect> covered = InterfaceRects();
    const Object* player = PlayerPool::instance ? PlayerPool::instance->currentPlayer.TryGet() : nullptr;
    if (const auto* pc = player ? player->GetComponent<PlayerController>() : nullptr;
        pc && pc->labelFrame >= frame - 1)
        covered.push_back(pc->labelBounds);
    const float outside =
        EnemyPool::instance ? static_cast<float>(EnemyPool::instance->distanceWithPlayer_Outside) : 15;

    struct Candidate {
        EnemyController* enemy;
        Rect bounds;
        int importance;
        float distance;
        bool eligible;
    };
    std::vector<Candidate> all;
    for (EnemyController* e : enemies) {
        if (e->labelFrame == frame && e != extra) continue;  // laid out already this frame
        e->labelFrame = frame;
        e->labelScale = scale;
        Candidate c{e, {}, Importance(*e->gameObject()), 0, false};
        if (HasLabel(*e) && cam && bg) {
            e->worldPos = e->gameObject()->position() + Vec3(0, e->enemyHeight, 0);
            const Vec3 s = cam->WorldToScreenPoint(e->worldPos);
            if (s.z > 0) {
                e->pos = Vec2(s.x, screenH - s.y);
                e->bloodSize = GUI::skin().label.CalcSize(GUIContent(ui->leveBg));
                e->levelBgWidth = bg->width();
                c.bounds =
                    EnemyBox(e->pos, e->bloodSize, static_cast<float>(e->levelBgWidth), scale).bounds();
                c.eligible = Settle(c.bounds, screen, covered, e->labelShift);
            }
        }
        if (player) {
            const Vec3 d = e->gameObject()->position() - player->position();
            c.distance = std::sqrt(d.x * d.x + d.z * d.z);
        }
        all.push_back(c);
    }

    // The labels wanted: by importance, then distance (a label already shown
    // keeps its place against a slightly nearer rival), none over another.
    std::vector<Candidate*> order;
    for (Candidate& c : all)
        if (c.eligible) order.push_back(&c);
    auto key = [](const Candidate* c) { return c->distance * (c->enemy->labelAlpha > 0 ? 0.8f : 1.0f); };
    std::stable_sort(order.begin(), order.end(), [&](const Candidate* a, const Candidate* b) {
        if (a->importance != b->importance) return a->importance < b->importance;
        return key(a) < key(b);
    });
    std::vector<const Candidate*> wanted;
    for (const Candidate* c : order) {
        if (static_cast<int>(wanted.size()) == kBudget) break;
        const bool clear = std::none_of(wanted.begin(), wanted.end(), [&](const Candidate* w) {
            return Overlap(c->bounds, w->bounds, kGap);
        });
        if (clear) wanted.push_back(c);
    }
    auto isWanted = [&](const Candidate& c) {
        return std::find(wanted.begin(), wanted.end(), &c) != wanted.end();
    };

    // Fading. A label that may not be drawn (off screen, over the interface)
    // goes at once; one no longer wanted fades out and keeps its slot until it
    // is gone, so the budget holds during fades too; a new one fades in when a
    // slot is free.
    const float step = Time::unscaledDeltaTime() / kFadeSeconds;
    int shown = 0;
    std::vector<Rect> fading;
    for (Candidate& c : all) {
        float& a = c.enemy->labelAlpha;
        if (!c.eligible) {
            a = 0;
        } else if (!isWanted(c) && a > 0) {
            // Pushed out by a label that matters more, or run into one fading
            // out already: gone at once, labels never overlap.
            const auto hits = [&](const Rect& r) { return Overlap(c.bounds, r, kGap); };
            const bool overlapping = std::any_of(wanted.begin(), wanted.end(),
                                                 [&](const Candidate* w) { return hits(w->bounds); }) ||
                                     std::any_of(fading.begin(), fading.end(), hits);
            a = overlapping ? 0 : Approach(a, 0, step);
            if (a > 0) {
                ++shown;
                fading.push_back(c.bounds);
            }
        }
    }
    for (const Candidate* c : wanted)
        if (c->enemy->labelAlpha > 0) ++shown;
    for (const Candidate* c : wanted) {
        float& a = c->enemy->labelAlpha;
        const float target = DistanceAlpha(c->distance, outside);
        if (a > 0) {
            a = std::max(Approach(a, target, step), 0.01f);
            continue;
        }
        if (shown < kBudget) {
            a = Approach(0, target, step);
            ++shown;
        }
    }
}

}  // namespace pe
