#include "game/autoplay/AutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/data/CreatureTable.h"
#include "game/ui/ExpShow.h"

namespace pe {

namespace {

/// Screen pixels of the middle of an interface element (where a finger presses
/// it); the pivot of an object without a rectangle.
Vec2 ScreenOf(Object* o) {
    if (RectTransform* rt = o->rectTransform()) {
        const Rect r = rt->GetWorldRect();
        return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    const Vec3 p = o->position();
    return Vec2(p.x, p.y);
}

Vec2 Planar(const Vec3& v) {
    return Vec2(v.x, v.z);
}

float Length(const Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

/// Half the visible width of a creature on the plane (its model's box).
float RadiusOf(Object* o) {
    if (auto* box = o->GetComponent<BoxCollider>()) {
        const Vec3 e = box->bounds().extents;
        return std::max(0.1f, std::max(e.x, e.z));
    }
    return 0.5f * std::max(0.2f, o->lossyScale().x);
}

/// Seconds until a chaser at speed `speed` from the origin meets a target at
/// offset `d` moving with `v`; a large value when it cannot.
float InterceptTime(const Vec2& d, const Vec2& v, float speed) {
    const float a = v.x * v.x + v.y * v.y - speed * speed;
    const float b = 2 * (d.x * v.x + d.y * v.y);
    const float c = d.x * d.x + d.y * d.y;
    if (std::fabs(a) < 1e-4f) return b < 0 ? -c / b : 1e3f;
    const float disc = b * b - 4 * a * c;
    if (disc < 0) return 1e3f;
    const float r = std::sqrt(disc);
    const float t1 = (-b - r) / (2 * a), t2 = (-b + r) / (2 * a);
    const float t = t1 > 0 && (t1 < t2 || t2 <= 0) ? t1 : t2;
    return t > 0 ? t : 1e3f;
}

}  // namespace

Object* AutoPlayer::FindActive(const char* name) {
    // What the eye already knows is looked at again directly; what is not in
    // view is looked for again a few times a second, not on every frame.
    Sight& s = sights_[name];
    if (Object* o = s.object.TryGet()) return o->activeInHierarchy() ? o : nullptr;
    const double now = Engine::Get().time();
    if (now < s.nextSearch) return nullptr;
    Object* o = Find(name);
    s.object = o;
    s.nextSearch = now + 0.1;
    return o;
}

void AutoPlayer::Print(const std::string& line) const {
    if (options.print)
        options.print(line);
    else {
        // Each line as it happens, also when standard output is a pipe.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

int AutoPlayer::LevelShown() {
    // The species button shows the picture of the species being played.
    Object* btn = FindActive("speiesInfoBtn");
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
    std::snprintf(line, sizeof line, "autoplay: level %d done in %.1f s of game time, %d eats, %d bumps",
                  r.level, r.seconds, r.eats, r.bumps);
    Print(line);
    BeginLevel(nextLevel);
}

void AutoPlayer::BeginLevel(int level) {
    level_ = level;
    levelStart_ = Engine::Get().time();
    levelStartReal_ = Engine::Get().realTime();
    eats_ = bumps_ = 0;
    reportAfter_ = 600;
}

void AutoPlayer::ReportIfStuck() {
    if (finished || levelStartReal_ < 0) return;
    const double now = Engine::Get().realTime();
    if (now - levelStartReal_ < reportAfter_) return;
    reportAfter_ += 600;
    Print(DescribeView());
}

std::string AutoPlayer::DescribeView() {
    Engine& e = Engine::Get();
    std::string open;
    for (const char* panel : {"UpLevelCompelePanel", "UpLevelPanel", "levelUpDialog", "FailPanel",
                              "speiesInfoDialog", "rockerBg"})
        if (FindActive(panel)) open += std::string(open.empty() ? "" : ", ") + panel;
    std::string host;
    if (Object* layer = Find("HostOverlay"))
        for (const auto& c : layer->children())
            if (c->activeInHierarchy()) host += (host.empty() ? "" : ", ") + c->name();
    bool player = false;
    if (Object* pool = FindActive("PlayerPool"))
        for (const auto& c : pool->children()) player = player || c->activeInHierarchy();
    static const char* const kHands[] = {"free", "steering", "clicking"};
    char line[512];
    std::snprintf(line, sizeof line,
                  "autoplay: level %d still going after %.0f s (%.0f s of game time), %d eats, %d bumps; "
                  "scene %s; open: %s; host shows: %s; %s; hand %s; game %s",
                  level_, e.realTime() - levelStartReal_, e.time() - levelStart_, eats_, bumps_,
                  e.activeScene().name().c_str(), open.empty() ? "nothing" : open.c_str(),
                  host.empty() ? "nothing" : host.c_str(),
                  player ? "a creature in play" : "no creature in play", kHands[static_cast<int>(hand_)],
                  e.paused() ? "paused" : "running");
    return line;
}

void AutoPlayer::Watch() {
    // Gain labels rising from an eat.
    if (Object* parent = FindActive("ExpParent")) {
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
    if (now - panelSeenAt_ < options.reactionSeconds) return true;
    if (hand_ == Hand::Steering) {
        ReleaseSteer();
        return true;
    }
    if (Object* b = bg->FindChild(button)) {
        Click(b);
        // Clicked; if the panel is still there a while later (something came
        // over the button), click again.
        panelSeenAt_ = now + 1.5;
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

Vec2 AutoPlayer::ChooseHeading(Object* me) {
    Engine& e = Engine::Get();
    const double now = e.time();
    const Vec2 at = Planar(me->position());
    const float myRadius = RadiusOf(me);
    constexpr float kMySpeed = 3.0f;  // how fast the creature glides, as seen on screen

    struct Creature {
        Vec2 d, v;
        float dist, gap;  // centre distance, and distance between the outlines
        int kind;         // 0 prey, 1 equal, 2 larger, 3 puffed
    };
    std::vector<Creature> around;
    std::unordered_map<const Object*, Seen> seenNow;
    if (Object* enemies = FindActive("EnemyPool")) {
        for (const auto& c : enemies->children()) {
            if (!c->activeInHierarchy()) continue;
            static const Object::TagId kLittle = Object::InternTag(kTagEnemyLittle),
                                       kEqual = Object::InternTag(kTagEnemyEqual),
                                       kLarger = Object::InternTag(kTagEnemyLarger),
                                       kAd = Object::InternTag(kTagEnemyAD);
            int kind = -1;
            if (c->CompareTag(kLittle))
                kind = 0;
            else if (c->CompareTag(kEqual))
                kind = 1;
            else if (c->CompareTag(kLarger))
                kind = 2;
            else if (c->CompareTag(kAd))
                kind = 3;
            if (kind < 0) continue;
            const Vec2 p = Planar(c->position());
            Seen s{p, Vec2(0), now};
            auto it = seen_.find(c.get());
            if (it != seen_.end() && now - it->second.when > 1e-3 && now - it->second.when < 0.5) {
                const Vec2 v = (p - it->second.at) / static_cast<float>(now - it->second.when);
                s.velocity = Length(v) < 8 ? it->second.velocity * 0.5f + v * 0.5f : Vec2(0);
            }
            seenNow[c.get()] = s;
            const Vec2 d = p - at;
            const float dist = Length(d);
            if (dist < 1e-3f) continue;
            around.push_back({d, s.velocity, dist, dist - myRadius - RadiusOf(c.get()), kind});
        }
    }
    seen_ = std::move(seenNow);

    // Threats keep a berth that grows with how fast they close in.
    auto berth = [&](const Creature& c) {
        if (c.kind == 2) return 3.0f + 1.5f * myRadius;
        if (c.kind == 1) return 1.0f + 0.5f * myRadius;
        return 0.6f;
    };
    // The best prey: the one met soonest, passing over those that a threat guards.
    float bestTime = std::numeric_limits<float>::max();
    Vec2 prey(0);
    if (!arenaKnown_) LearnArena();
    auto insideArena = [&](const Vec2& p) {
        if (!arenaKnown_) return true;
        const float inset = 3.5f + myRadius;  // the walls are 6 thick, centred on their line
        return p.x > arenaLo_.x + inset && p.x < arenaHi_.x - inset && p.y > arenaLo_.y + inset &&
               p.y < arenaHi_.y - inset;
    };
    for (const Creature& c : around) {
        if (c.kind != 0) continue;
        if (!insideArena(at + c.d)) continue;  // behind a wall: out of reach
        float t = InterceptTime(c.d, c.v, kMySpeed);
        if (t > 30) t = 30 + c.dist / kMySpeed;
        Vec2 meet = c.d + c.v * std::min(t, 4.0f);
        if (!insideArena(at + meet)) meet = c.d;
        for (const Creature& th : around) {
            if (th.kind != 2) continue;
            const Vec2 off = th.d - meet;
            if (Length(off) < berth(th) + myRadius * 2 + 2) t += 20;
        }
        if (t < bestTime) {
            bestTime = t;
            prey = meet;
        }
    }
    Vec2 want(0);
    if (bestTime < std::numeric_limits<float>::max()) want = prey / std::max(1e-3f, Length(prey)) * 1.5f;
    for (const Creature& c : around) {
        if (c.kind == 0) continue;
        const float b = berth(c);
        const Vec2 away = -c.d / c.dist;
        if (c.gap < b) {
            const float w = (b - std::max(0.0f, c.gap)) / b;
            want += away * (c.kind == 2 ? 6.0f : 3.0f) * w;
            // Go round it rather than only back off.
            const Vec2 side(-away.y, away.x);
            want += side * ((side.x * want.x + side.y * want.y) >= 0 ? 1.0f : -1.0f) * w;
        } else if (c.kind == 2 && c.gap < b * 3) {
            // A larger one coming closer: lean away early.
            const float closing = -(c.v.x * c.d.x + c.v.y * c.d.y) / c.dist;
            if (closing > 0) want += away * (closing / kMySpeed) * (b * 3 - c.gap) / (b * 3);
        }
    }
    // Keep off the walls seen around the arena.
    if (arenaKnown_) {
        const float margin = 4.0f + 3 * myRadius;
        if (at.x - arenaLo_.x < margin) want.x += (margin - (at.x - arenaLo_.x)) / margin * 3;
        if (arenaHi_.x - at.x < margin) want.x -= (margin - (arenaHi_.x - at.x)) / margin * 3;
        if (at.y - arenaLo_.y < margin) want.y += (margin - (at.y - arenaLo_.y)) / margin * 3;
        if (arenaHi_.y - at.y < margin) want.y -= (margin - (arenaHi_.y - at.y)) / margin * 3;
    }
    // Not getting anywhere for a second: sidestep for a while.
    if (stuckCheckTime_ < 0 || now - stuckCheckTime_ > 1.0) {
        if (stuckCheckTime_ >= 0 && Length(at - stuckCheckAt_) < 0.5f && detourUntil_ < now) {
            const float a = static_cast<float>(rng_() % 6283) / 1000.0f;
            detour_ = Vec2(std::cos(a), std::sin(a));
            detourUntil_ = now + 1.5;
        }
        stuckCheckAt_ = at;
        stuckCheckTime_ = now;
    }
    if (now < detourUntil_) want = want * 0.3f + detour_ * 2.0f;
    if (want.x * want.x + want.y * want.y < 1e-4f) {
        // Nothing in sight: cruise in a slow circle to find prey.
        const float a = static_cast<float>(now * 0.3);
        want = Vec2(std::cos(a), std::sin(a));
    }
    return want / Length(want);
}

void AutoPlayer::Steer() {
    Engine& e = Engine::Get();
    Object* pad = FindActive("rockerBg");
    Object* pool = FindActive("PlayerPool");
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
        const Vec2 want = ChooseHeading(me);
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

bool AutoPlayer::LookAtHostLayer() {
    Engine& e = Engine::Get();
    Input& in = e.input();
    const double now = e.realTime();
    if (hostClickFrames_ >= 0) {
        // A click in progress: down in one frame, up in the next.
        if (hostClickFrames_++ == 0) {
            in.PointerDown(hostClickAt_);
        } else {
            in.PointerUp(hostClickAt_);
            hostClickFrames_ = -1;
            hostPanelSince_ = now;  // the next look waits a reaction again
        }
        return true;
    }
    Object* layer = hostLayer_.TryGet();
    if (!layer && now >= nextHostSearch_) {
        layer = Find("HostOverlay");
        hostLayer_ = layer;
        nextHostSearch_ = now + 0.25;
    }
    if (!layer) return false;
    Object* button = nullptr;
    bool watching = false;
    // The topmost first: a later sibling draws above an earlier one.
    for (auto it = layer->children().rbegin(); it != layer->children().rend() && !button && !watching; ++it) {
        Object* p = it->get();
        if (!p->activeInHierarchy()) continue;
        if (p->name() == "Interstitial" || p->name() == "Page") {
            button = p->FindChild(p->name() == "Page" ? "Card/Back" : "Card/Close");
        } else if (p->name() == "RewardedVideo") {
            // Watched to the end for the reward; closed only when it never ends.
            if (hostPanelSince_ >= 0 && now - hostPanelSince_ > 60)
                button = p->FindChild("Close");
            else
                watching = true;
        }
    }
    if (!button && !watching) {
        hostPanelSince_ = -1;
        return false;
    }
    if (hostPanelSince_ < 0) hostPanelSince_ = now;
    // The game lost the finger under the advert; the hand lets go of the pad or
    // the button it was on.
    if (hand_ == Hand::Steering) ReleaseSteer();
    if (hand_ == Hand::Clicking) {
        in.PointerUp(clickAt_);
        hand_ = Hand::Free;
    }
    if (button && now - hostPanelSince_ >= options.reactionSeconds) {
        hostClickAt_ = ScreenOf(button);
        hostClickFrames_ = 0;
    }
    return true;
}

void AutoPlayer::Update() {
    Engine& e = Engine::Get();
    Input& in = e.input();
    if (hostClickFrames_ >= 0) return;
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
        sights_.clear();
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
                // Something may lie over the button (a start logo): a person
                // presses again a little later if nothing happened.
                Click(b);
                panelSeenAt_ = e.time() + 1.5;
            }
        }
        return;
    }
    if (level_ < 0 || levelStart_ < 0) {
        const int shown = LevelShown();
        if (shown < 0) return;
        BeginLevel(shown);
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
    Object* o = Object::Create("AutoPlayer");
    DontDestroyOnLoad(o);
    auto* p = o->AddComponent<AutoPlayer>();
    p->options = options;
    Ref<AutoPlayer> driver = p;
    engine.AddFrameStartHook([driver] {
        AutoPlayer* d = driver.TryGet();
        if (!d) return false;
        d->LookAtHostLayer();
        d->ReportIfStuck();
        return true;
    });
    return p;
}

}  // namespace autoplay
}  // namespace pe
