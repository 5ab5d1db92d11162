/*
 * Requests advert data for a placement, turns the answer into a key-value map and fills the panel
 * from it. OnEnable registers the panel in the shared list `allAd`, hides its body and sends the
 * request; flushAd sends it again. The answer reaches OnAdData, which shows this panel, hides the
 * others in the list and starts a coroutine for each picture. Text therefore appears at once,
 * while pictures follow as their downloads finish.
 */
#include "game/ads/Native_Selfad.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/net/web_download.h"
#include "game/ads/ADManager.h"

namespace pe {

std::vector<std::pair<Ref<Object>, Ref<Native_Selfad>>> Native_Selfad::allAd;

namespace {

constexpr std::string_view kShortWebp = ".short.webp";
constexpr std::array<const char*, 4> kKeys = {"clickBnText", "logo", "img", "icon"};

// Returns one part more than there are separators, empty ones included: "a;;b" gives "a", "" and
// "b". Even an empty string gives one part, so callers may read the first element without a check.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::string WithoutShortWebp(std::string value) {
    // Only a value ending in the suffix is changed, but then each occurrence goes:
    // "a.short.webp.short.webp" becomes "a", while "a.short.webp?x" stays as it is.
    if (!value.ends_with(kShortWebp)) return value;
    for (size_t at; (at = value.find(kShortWebp)) != std::string::npos;) value.erase(at, kShortWebp.size());
    return value;
}

const std::string& ValueOf(const std::map<std::string, std::string>& ad, const char* key) {
    // Static, so the reference returned for a missing key stays valid. A found value is a
    // reference into `ad` and lasts only as long as that map.
    static const std::string empty;
    auto it = ad.find(key);
    return it == ad.end() ? empty : it->second;
}

// Both parameters are taken by value, because the coroutine goes on after the caller's own strings
// and references are gone.
Coroutine LoadPictureRoutine(Ref<Image> target, std::string url) {
    auto op = Engine::Get().web().DownloadPicture(url);
    co_await WaitFor(op);
    // A failed download has been logged; the image keeps what it showed.
    if (!op->texture()) co_return;
    const TexturePtr& tex = op->texture();
    auto sprite = Sprite::Create(
        tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), tex->name());
    Log::Info("sprite " + sprite->name + " " + std::to_string(tex->width()) + "x" +
              std::to_string(tex->height()));
    // The image may have gone with its panel while the picture travelled.
    if (Image* img = target.TryGet()) img->sprite = std::move(sprite);
}

}  // namespace

std::map<std::string, std::string> Native_Selfad::ParseAdData(const std::string& data) {
    std::map<std::string, std::string> ad;
    for (const std::string& part : Split(data, ';')) {
        const std::vector<std::string> pieces = Split(part, ',');
        // A trailing ";" leaves an empty last part, which is dropped here without a warning.
        if (pieces[0].empty()) continue;
        if (pieces.size() < 2) {
            Log::Warning("native advert: entry \"" + part + "\" has no value; skipped");
            continue;
        }
        if (ad.count(pieces[0])) {
            Log::Warning("native advert: key \"" + pieces[0] + "\" given twice; the first one is kept");
            continue;
        }
        ad.emplace(pieces[0], WithoutShortWebp(pieces[1]));
    }
    for (const char* key : kKeys)
        if (!ad.count(key))
            Log::Warning(std::string("native advert: no \"") + key + "\" in the answer; read as empty");
    return ad;
}

void Native_Selfad::OnEnable() {
    Object* self = gameObject();
    // A panel can be enabled many times; this test keeps it to one entry in the list.
    const bool known =
        std::any_of(allAd.begin(), allAd.end(), [&](auto& e) { return e.first.TryGet() == self; });
    if (!known) allAd.emplace_back(Ref<Object>(self), Ref<Native_Selfad>(this));
    bg->gameObject()->SetActive(false);
    if (isDelay)
        Invoke("Request", 0.01f, [this] { Request(); });
    else
        Request();
}

void Native_Selfad::flushAd() {
    Request();
}

void Native_Selfad::Request() {
    // The manager keeps one receiver; a panel gone before the answer ignores it.
    Ref<Native_Selfad> self(this);
    ADManager::_instance->showNativeImageId(
        [self](const std::optional<std::string>& data) {
            if (Native_Selfad* panel = self.TryGet()) panel->OnAdData(data);
        },
        posid);
}

void Native_Selfad::OnAdData(const std::optional<std::string>& data) {
    // With no data the panel is left as it was, so an advert already showing survives a refresh
    // that brings nothing.
    if (!data || data->empty()) return;
    bg->gameObject()->SetActive(true);
    const std::map<std::string, std::string> ad = ParseAdData(*data);

    // The newest answered panel is the only one showing.
    for (auto& [object, panel] : allAd) {
        Native_Selfad* other = panel.TryGet();
        // Entries outlive their objects, so both references are tested before the panel is
        // touched.
        if (!object || !other || other == this) continue;
        Image* otherBg = other->bg.TryGet();
        if (otherBg && otherBg->gameObject() && otherBg->gameObject()->activeSelf())
            otherBg->gameObject()->SetActive(false);
    }

    adtext->text = ValueOf(ad, "clickBnText");
    // Without a logo address, the logo image keeps whatever picture it had before.
    if (const std::string& url = ValueOf(ad, "logo"); !url.empty()) {
        Log::Info(url);
        LoadPicture(logo, url);
    }
    // The icon is a fallback for the same image and is used only when "img" is missing or empty.
    if (const std::string& img = ValueOf(ad, "img"); !img.empty()) {
        Log::Info("img：" + img);
        LoadPicture(bg, img);
    } else if (const std::string& icon = ValueOf(ad, "icon"); !icon.empty()) {
        Log::Info("icon:" + icon);
        LoadPicture(bg, icon);
    }
}

void Native_Selfad::LoadPicture(Ref<Image> target, const std::string& url) {
    StartCoroutine(LoadPictureRoutine(std::move(target), url));
}

void Native_Selfad::onAdClick() {
    ADManager::_instance->nativeImageBtnClicked();
    // The body stays hidden until a later answer with data shows it again.
    bg->gameObject()->SetActive(false);
}

}  // namespace pe
