#include "game/autoplay/AutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ExpShow.h"

namespace pe {

namespace {

/// Screen pixels of an interface element's pivot (world position of an element).
Vec2 ScreenOf(Object* o) {
    const Vec3 p = o->position();
    return Vec2(p.x, p.y);
}

Object* FindActive(const char* name) {
    Object* o = Find(name);
    return o && o->activeInHierarchy() ? o : nullptr;
}

Vec2 Planar(const Vec3& v) { return Vec2(v.x, v.z); }

}  // namespace

void AutoPlayer::Print(const std::string& line) const {
    if (options.print)
        options.print(line);
    else
        std::printf("%s\n", line.c_str());
}

int AutoPlayer::LevelShown() const {
    // The species button shows the picture of the species being played.
    Object* btn = Find("speiesInfoBtn");
    if (!btn || btn->childCount() == 0) return -1;
    Image* img = btn->GetChild(0)->GetComponent<Image>();
    if (!img || !img->sprite) return -1;
    const std::string& n = img->sprite->name;
    if (n.rfind("species_", 0) != 0) return -1;
    return std::atoi(n.c_str() + 8);
}

void AutoPlayer::EndLevel(int nextLevel) {
    autoplay::LevelRecord r{level_, Engine::Get().time() - levelStart_, eats_, bumps_};
    records.push_back(r);
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: level %d done in %.1f s of game time, %d eats, %d bumps", r.level,
                  r.seconds, r.eats, r.bumps);
    Print(line);
    level_ = nextLevel;
    levelStart_ = Engine::Get().time();
    eats_ = bumps_ = 0;
}

void AutoPlayer::Watch() {
    // Gain labels rising from an eat.
    if (Object* parent = Find("ExpParent")) {
        std::vector<Ref<Object>> now;
        for (const auto& child : parent->children()) {
            if (!child->activeInHierarchy() || !child->GetComponent<ExpShow>()) continue;
            now.emplace_back(child.get());
            bool seen = false;
            for (const auto& r : labelsSeen_) seen = seen || r.TryGet() == child.get();
            if (!seen) ++eats_;
        }
        labelsSeen_ = std::move(now);
    }
    // The red flash of a hit, and the failure panel.
    const bool injured = FindActive("injureImg") != nullptr;
    if (injured && !injuredShown_) ++bumps_;
    injuredShown_ = injured;
    const bool failed = FindActive("FailPanel") != nullptr;
    if (failed && !failShown_) ++bumps_;
    failShown_ = failed;
}

void AutoPlayer::Click(Object* button) {
    clickAt_ = ScreenOf(button);
    clickFrames_ = 0;
    hand_ = Hand::Clicking;
}

bool AutoPlayer::ClickWhenOpen(const char* panel, const char* background, const char* button) {
    Object* p = FindActive(panel);
    if (!p) {
        if (panelSeen_ == panel) panelSeen_.clear();
        return false;
    }
    Object* bg = p->FindChild(background);
    const bool grown = bg && bg->localScale().x >= 0.99f;
    const double now = Engine::Get().time();
    if (panelSeen_ != panel) {
        panelSeen_ = panel;
        panelSeenAt_ = -1;
        if (std::string(panel) == "levelUpDialog" || std::string(panel) == "UpLevelPanel" ||
            std::string(panel) == "UpLevelCompelePanel")
            EndLevel(level_ + 1);
    }
    if (!grown) return true;
    if (panelSeenAt_ < 0) panelSeenAt_ = now;
    if (panelSeenAt_ == std::numeric_limits<double>::infinity()) return true;  // clicked; waiting for it to close
    if (now - panelSeenAt_ < options.reactionSeconds) return true;
    if (hand_ == Hand::Steering) {
        ReleaseSteer();
        return true;
    }
    if (Object* b = bg->FindChild(button)) {
        Click(b);
        panelSeenAt_ = std::numeric_limits<double>::infinity();
    }
    return true;
}

void AutoPlayer::ReleaseSteer() {
    Engine::Get().input().PointerUp(padCentre_ + steerOffset_);
    hand_ = Hand::Free;
}

void AutoPlayer::LearnArena() {
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    int walls = 0;
    std::function<void(Object*)> visit = [&](Object* o) {
        if (o->CompareTag("Wall")) {
            const Vec2 p = Planar(o->position());
            lo = Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = Vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
            ++walls;
        }
        for (const auto& c : o->children()) visit(c.get());
    };
    for (const char* map : {"map_1", "map_2"})
        if (Object* m = FindActive(map)) visit(m);
    arenaKnown_ = walls >= 2;
    arenaLo_ = lo;
    arenaHi_ = hi;
}

void AutoPlayer::Steer() {
    Engine& e = Engine::Get();
    Object* pad = FindActive("rockerBg");
    Object* pool = Find("PlayerPool");
    Object* me = nullptr;
    if (pool)
        for (const auto& c : pool->children())
            if (c->activeInHierarchy()) me = c.get();
    if (!pad || !me) {
        if (hand_ == Hand::Steering) ReleaseSteer();
        return;
    }
    if (e.time() >= nextThink_) {
        nextThink_ = e.time() + 0.1;
        const Vec2 at = Planar(me->position());
        const float size = std::max(1.0f, me->lossyScale().x);
        Vec2 want(0);
        float best = std::numeric_limits<float>::max();
        Vec2 prey(0);
        if (Object* enemies = Find("EnemyPool")) {
            for (const auto& c : enemies->children()) {
                if (!c->activeInHierarchy()) continue;
                const Vec2 d = Planar(c->position()) - at;
                const float dist = std::sqrt(d.x * d.x + d.y * d.y);
                if (dist < 1e-3f) continue;
                if (c->CompareTag("Enemy_Little")) {
                    if (dist < best) {
                        best = dist;
                        prey = d / dist;
                    }
                } else if (c->CompareTag("Enemy_Larger") || c->CompareTag("Enemy_Equal")) {
                    const float danger = (c->CompareTag("Enemy_Larger") ? 14.0f : 6.0f) * size;
                    if (dist < danger) {
                        const float w = (danger / dist) * (danger / dist);
                        want -= d / dist * w;
                    }
                }
            }
        }
        if (best < std::numeric_limits<float>::max()) want += prey * 1.5f;
        // Keep off the walls seen around the arena.
        if (!arenaKnown_) LearnArena();
        if (arenaKnown_) {
            const float margin = 18.0f * size;
            if (at.x - arenaLo_.x < margin) want.x += (margin - (at.x - arenaLo_.x)) / margin * 2;
            if (arenaHi_.x - at.x < margin) want.x -= (margin - (arenaHi_.x - at.x)) / margin * 2;
            if (at.y - arenaLo_.y < margin) want.y += (margin - (at.y - arenaLo_.y)) / margin * 2;
            if (arenaHi_.y - at.y < margin) want.y -= (margin - (arenaHi_.y - at.y)) / margin * 2;
        }
        if (want.x * want.x + want.y * want.y < 1e-4f) {
            // Nothing in sight: cruise in a slow circle to find prey.
            const float a = static_cast<float>(e.time() * 0.3);
            want = Vec2(std::cos(a), std::sin(a));
        }
        const float len = std::sqrt(want.x * want.x + want.y * want.y);
        want /= len;
        // The pad maps a screen drag (dx, dy) to the world direction (-dy, 0, dx).
        const float reach = 90.0f * std::max(0.5f, static_cast<float>(e.screenHeight()) / 1080.0f);
        steerOffset_ = Vec2(want.y, -want.x) * reach;
    }
    Input& in = e.input();
    if (hand_ == Hand::Free) {
        padCentre_ = ScreenOf(pad);
        in.PointerDown(padCentre_);
        hand_ = Hand::Steering;
        return;
    }
    in.PointerMove(padCentre_ + steerOffset_);
}

void AutoPlayer::Update() {
    Engine& e = Engine::Get();
    Input& in = e.input();
    if (hand_ == Hand::Clicking) {
        if (clickFrames_ == 0)
            in.PointerDown(clickAt_);
        else {
            in.PointerUp(clickAt_);
            hand_ = Hand::Free;
        }
        ++clickFrames_;
        return;
    }
    const std::string scene = e.activeScene().name();
    if (scene != sceneName_) {
        sceneName_ = scene;
        hand_ = Hand::Free;
        panelSeen_.clear();
        labelsSeen_.clear();
        arenaKnown_ = false;
        if (scene == "StartScene" && !records.empty() && records.back().level >= 18) finished = true;
    }
    if (finished && options.stopAfterCompletion) return;
    if (scene == "StartScene") {
        if (Object* b = FindActive("StartBtn")) {
            if (panelSeenAt_ < 0 || panelSeen_ != "StartBtn") {
                panelSeen_ = "StartBtn";
                panelSeenAt_ = e.time();
            } else if (e.time() - panelSeenAt_ >= options.reactionSeconds) {
                Click(b);
                panelSeenAt_ = std::numeric_limits<double>::infinity();
            }
        }
        return;
    }
    if (level_ < 0 || levelStart_ < 0) {
        level_ = LevelShown();
        if (level_ < 0) return;
        levelStart_ = e.time();
    }
    Watch();
    if (ClickWhenOpen("UpLevelCompelePanel", "compeleBg", "CompeleBtn")) return;
    if (ClickWhenOpen("UpLevelPanel", "bg", "UpLevelCloseBtn")) {
        arenaKnown_ = false;  // the sea has walls of its own
        return;
    }
    if (ClickWhenOpen("levelUpDialog", "bg_2", "LevelUpBtn")) return;
    if (ClickWhenOpen("FailPanel", "bg_1", "RestartBtn")) return;
    if (FindActive("speiesInfoDialog")) {
        ClickWhenOpen("speiesInfoDialog", "bg_3", "SpeiesInfoCloseBtn");
        return;
    }
    Steer();
}

namespace autoplay {

AutoPlayer* Install(Engine& engine, const Options& options) {
    (void)engine;
    Object* o = Object::Create("AutoPlayer");
    DontDestroyOnLoad(o);
    auto* p = o->AddComponent<AutoPlayer>();
    p->options = options;
    return p;
}

}  // namespace autoplay
}  // namespace pe
