/*
 * Turns a parsed JSON catalogue into an array of exactly kLevels records whose threshold, texts
 * and enemy list hold usable values, and logs what it changes. Repair walks the levels in order
 * and hands each object to a Repairer, which copies it and mends the copy key by key. A value that
 * can't be kept comes from the fallback catalogue's record of the same level where the key allows
 * that, otherwise from a clamp or a built-in default. The fallback is loaded at most once, on
 * first need, and its records go through the same checks, silently. Repair indexes its input as an
 * array, so a tree that Unusable gives a reason against must not reach it.
 */
#include "game/data/CatalogueCheck.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/log.h"

namespace pe {

namespace {

using Tree = JsonTree;

// A value as short JSON text for a log line.
std::string Shown(const Tree& v) {
    // The limit counts bytes, and the suffix with the full size comes on top of it. The replace
    // handler matters because dump would otherwise throw on text that is not valid UTF-8, and a
    // log line must not fail on the bad value it reports.
    constexpr size_t kMax = 40;
    std::string text = v.dump(-1, ' ', false, Tree::error_handler_t::replace);
    if (text.size() <= kMax) return text;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a character's
    // first byte. If a three-byte character starts at byte 39, byte 40 is a continuation and the
    // cut becomes 39, leaving that character out whole.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The first `max` bytes of UTF-8 text, cut before a partial character.
std::string CutUtf8(const std::string& s, size_t max) {
    if (s.size() <= max) return s;
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut);
}

// An integer inside [lo, hi]; a whole number written as a fraction (100.0)
// counts as that integer.
std::optional<int> IntIn(const Tree& v, long long lo, long long hi) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            // Unsigned values are compared as unsigned first: 18446744073709551615 cast straight
            // to long long would turn into -1 and could pass a lower bound. This relies on hi not
            // being negative, and the final cast on both bounds fitting an int.
            const auto u = v.get<unsigned long long>();
            if (u <= static_cast<unsigned long long>(hi) && static_cast<long long>(u) >= lo)
                return static_cast<int>(u);
            return std::nullopt;
        }
        const auto i = v.get<long long>();
        if (i >= lo && i <= hi) return static_cast<int>(i);
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is tested before the cast because converting a double that does not fit an int
        // is undefined. 100.0 gives 100, while 100.5 fails the floor test and gives nothing.
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) &&
            d <= static_cast<double>(hi))
            return static_cast<int>(d);
    }
    return std::nullopt;
}

// A number clamped into [lo, hi]; nothing for other kinds.
std::optional<int> Clamped(const Tree& v, int lo, int hi) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (std::isnan(d)) return std::nullopt;
    // NaN has to be gone by now, since it compares false with both bounds and would reach the
    // cast. Infinities end at a bound, and a fraction inside the range loses its decimals: 12.7
    // becomes 12.
    return d < lo ? lo : d > hi ? hi : static_cast<int>(d);
}

// Text keys are read in their text form: strings, numbers and booleans.
bool IsText(const Tree& v) {
    return v.is_string() || v.is_number() || v.is_boolean();
}
std::string TextOf(const Tree& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// Holds what one Repair call shares between levels: the names used in log lines, the loaded
// fallback tree and its records as they get checked. Each key has its own repair step, which works
// in place on the record it is given.
class Repairer {
  public:
    // The two names are copied, but the fallback callback is kept by reference, so it must outlive
    // this object.
    Repairer(std::string_view source, const CatalogueCheck::Fallback& fallback, std::string_view fallbackName)
        : source_(source), fallback_(fallback), fallbackName_(fallbackName) {}

    void Warn(const std::string& path, const std::string& what) {
        if (!quiet_) Log::Warning("catalogue " + source_ + ": " + path + " " + what);
    }
    void WarnDocument(const std::string& what) {
        if (!quiet_) Log::Warning("catalogue " + source_ + ": " + what);
    }

    /// The fallback's record of a level with every value sound, or nullptr.
    const Tree* FallbackRecord(int level) {
        if (!fallbackLoaded_) {
            // Set before the callback runs, so a fallback that yields nothing usable is not asked
            // for again at the next repair.
            fallbackLoaded_ = true;
            if (fallback_) fallbackTree_ = fallback_();
            if (fallbackTree_.HasValue() && !CatalogueCheck::Unusable(fallbackTree_).empty())
                fallbackTree_ = JsonValue();
            // Sized once and never resized afterwards, which keeps the pointers returned below
            // valid while other levels are filled in. It also means that level must lie from 0 to
            // kLevels - 1.
            fallbackRecords_.resize(CatalogueCheck::kLevels);
        }
        if (!fallbackTree_.HasValue() || level >= fallbackTree_.Count()) return nullptr;
        auto& slot = fallbackRecords_[static_cast<size_t>(level)];
        if (!slot) {
            const Tree& given = fallbackTree_.raw()[static_cast<size_t>(level)];
            if (!given.is_object()) return nullptr;
            const bool wasQuiet = quiet_;
            // Warnings carry the name of the main source, so repairs to the fallback's own record
            // are kept out of the log.
            quiet_ = true;
            // Passing false stops the recursion: a flaw in the fallback's record is mended from
            // clamps and defaults, not by asking for this same record again. The result is cached,
            // so each level is checked once.
            slot = Record(level, given, false);
            quiet_ = wasQuiet;
        }
        return &*slot;
    }
    bool HasFallback(int level) { return FallbackRecord(level) != nullptr; }
    const std::string& fallbackName() const { return fallbackName_; }

    /// A plain record for a level nothing sound is known of: pellets to eat.
    static Tree PlainRecord(int level) {
        Tree r = Tree::object();
        r["level"] = level;
        r["playerName"] = "Level " + std::to_string(level);
        r["playerDec"] = "";
        r["upgradeExp"] = CatalogueCheck::kDefaultUpgradeExp;
        Tree entry = Tree::object();
        entry["enemyIndex"] = 0;
        entry["enemyDensity"] = 10;
        r["enemyDataArr"] = Tree::array({entry});
        return r;
    }

    /// The record of `level` built from `given` (an object); repairs take
    /// values from the fallback's record when `useFallback` and it has one.
    Tree Record(int level, const Tree& given, bool useFallback) {
        // The work is done on a copy, so the caller's tree stays as it was. Keys that none of the
        // steps below handles are carried over unchanged.
        Tree r = given;
        const std::string at = "[" + std::to_string(level) + "]";
        // The fallback is read only when a repair needs it.
        auto fb = [&]() -> const Tree* { return useFallback ? FallbackRecord(level) : nullptr; };
        Threshold(r, at, fb);
        Text(r, at, "playerName", CatalogueCheck::kMaxNameBytes, false, level, fb);
        Text(r, at, "playerDec", CatalogueCheck::kMaxDescriptionBytes, true, level, fb);
        Enemies(r, at, level, fb);
        return r;
    }

  private:
    using LazyFallback = std::function<const Tree*()>;

    void Threshold(Tree& r, const std::string& at, const LazyFallback& lazy) {
        const char* key = "upgradeExp";
        const std::string path = at + "." + key;
        const std::string bounds =
            "not a whole number from 1 to " + std::to_string(CatalogueCheck::kMaxUpgradeExp);
        if (!r.contains(key)) {
            const Tree* fb = lazy();
            // Looking up a key in a const tree requires the key to be there. That holds because
            // fallback records have been through Record, which leaves every key read this way
            // present and of the right kind.
            const int v = fb ? (*fb)[key].get<int>() : CatalogueCheck::kDefaultUpgradeExp;
            Warn(path, "is missing; using " + std::to_string(v));
            r[key] = v;
            return;
        }
        Tree& v = r[key];
        // Only a true integer in range passes untouched. A value such as 100.0 goes on, is
        // rewritten as the integer 100 and is reported, so readers of the result find an integer.
        if (v.is_number_integer() && IntIn(v, 1, CatalogueCheck::kMaxUpgradeExp)) return;
        std::optional<int> repaired = IntIn(v, 1, CatalogueCheck::kMaxUpgradeExp);
        // The fallback's value ranks above clamping. With a fallback, -5 becomes that level's own
        // threshold; without one it is clamped to 1, and a value that is not a number gets the
        // default.
        if (!repaired)
            if (const Tree* fb = lazy()) repaired = (*fb)[key].get<int>();
        if (!repaired) repaired = Clamped(v, 1, CatalogueCheck::kMaxUpgradeExp);
        if (!repaired) repaired = CatalogueCheck::kDefaultUpgradeExp;
        Warn(path, "is " + Shown(v) + ", " + bounds + "; using " + std::to_string(*repaired));
        v = *repaired;
    }

    void Text(Tree& r, const std::string& at, const char* key, size_t maxBytes, bool emptyOk, int level,
              const LazyFallback& lazy) {
        const std::string path = at + "." + key;
        // Run only when a replacement is needed, so a sound text never causes the fallback to
        // load. Without a fallback, a text that may be empty becomes empty and any other becomes,
        // for level 3, "Level 3".
        auto fallbackText = [&] {
            const Tree* fb = lazy();
            return fb ? TextOf((*fb)[key]) : emptyOk ? std::string() : "Level " + std::to_string(level);
        };
        if (!r.contains(key)) {
            const std::string text = fallbackText();
            Warn(path, "is missing; using \"" + CutUtf8(text, 40) + "\"");
            r[key] = text;
            return;
        }
        Tree& v = r[key];
        if (!IsText(v) || (!emptyOk && TextOf(v).empty())) {
            const std::string text = fallbackText();
            Warn(path, "is " + Shown(v) + ", not a " + (emptyOk ? "" : "non-empty ") + "text; using \"" +
                           CutUtf8(text, 40) + "\"");
            v = text;
            return;
        }
        // A number or boolean that is short enough keeps its JSON type in the result; only a text
        // over the limit is replaced by a string. The limit is in bytes, so it holds fewer
        // characters when they are not ASCII.
        const std::string text = TextOf(v);
        if (text.size() > maxBytes) {
            Warn(path, "is " + std::to_string(text.size()) + " bytes long, more than " +
                           std::to_string(maxBytes) + "; cut to its first characters");
            v = CutUtf8(text, maxBytes);
        }
    }

    void Enemies(Tree& r, const std::string& at, int level, const LazyFallback& lazy) {
        const char* key = "enemyDataArr";
        const std::string path = at + "." + key;
        // The test for presence must come first, because indexing a non-const object with an
        // unknown key inserts a null there.
        if (!r.contains(key) || !r[key].is_array()) {
            const Tree* fb = lazy();
            // Taken by value because the plain record is a temporary that is gone after this
            // statement. The old value stays in place until the warning below has quoted it.
            const Tree replacement = fb ? (*fb)[key] : PlainRecord(level)[key];
            Warn(path,
                 std::string(r.contains(key) ? "is " + Shown(r[key]) + ", not an array" : "is missing") +
                     "; using " + (fb ? "the enemies of " + fallbackName_ : std::string("nutrient pellets")));
            r[key] = replacement;
            return;
        }
        Tree& arr = r[key];
        // An empty list is reported but kept, as a level without enemies is allowed.
        if (arr.empty()) Warn(path, "is empty: level " + std::to_string(level) + " has no enemies");
        if (arr.size() > static_cast<size_t>(CatalogueCheck::kMaxEnemyEntries)) {
            Warn(path, "lists " + std::to_string(arr.size()) + " enemy species, more than " +
                           std::to_string(CatalogueCheck::kMaxEnemyEntries) + "; the first " +
                           std::to_string(CatalogueCheck::kMaxEnemyEntries) + " are kept");
            // The cut comes before the entries are checked, so an entry dropped below is not made
            // up for by one from beyond the limit.
            arr.erase(arr.begin() + CatalogueCheck::kMaxEnemyEntries, arr.end());
        }
        Tree kept = Tree::array();
        for (size_t i = 0; i < arr.size(); ++i) {
            // Entry works on its own copy and arr is replaced only after the loop, so the index in
            // a warning is the entry's position in the source even when earlier ones were dropped.
            if (auto e = Entry(arr[i], path + "[" + std::to_string(i) + "]")) kept.push_back(std::move(*e));
        }
        arr = std::move(kept);
    }

    // Returns the mended entry, or nothing when it must be dropped. An unusable species drops the
    // entry, since no default could tell which creature was meant, whereas an unusable density is
    // always replaced. The fallback is not consulted for single entries.
    std::optional<Tree> Entry(Tree e, const std::string& path) {
        if (!e.is_object()) {
            Warn(path, "is " + Shown(e) + ", not an enemy entry (an object); dropped");
            return std::nullopt;
        }
        const int lastSpecies = CatalogueCheck::kEnemySpecies - 1;
        if (!e.contains("enemyIndex")) {
            Warn(path + ".enemyIndex", "is missing; entry dropped");
            return std::nullopt;
        }
        Tree& index = e["enemyIndex"];
        if (!index.is_number_integer() || !IntIn(index, 0, lastSpecies)) {
            // Reached for a wrong kind, a value out of range or a whole number written as a
            // fraction. Only the last is saved: 2.0 becomes 2 with a warning.
            const auto whole = IntIn(index, 0, lastSpecies);
            if (!whole) {
                Warn(path + ".enemyIndex", "is " + Shown(index) + ", not an enemy species from 0 to " +
                                               std::to_string(lastSpecies) + "; entry dropped");
                return std::nullopt;
            }
            Warn(path + ".enemyIndex",
                 "is " + Shown(index) + ", not a whole number; using " + std::to_string(*whole));
            index = *whole;
        }
        const std::string densityPath = path + ".enemyDensity";
        if (!e.contains("enemyDensity")) {
            Warn(densityPath, "is missing; using 1");
            e["enemyDensity"] = 1;
            return e;
        }
        Tree& density = e["enemyDensity"];
        if (density.is_number_integer() && IntIn(density, 0, CatalogueCheck::kMaxDensity)) return e;
        std::optional<int> repaired = IntIn(density, 0, CatalogueCheck::kMaxDensity);
        // Out-of-range and fractional densities are clamped, so -3 becomes 0 and 4.6 becomes 4.
        // Text, null and booleans are not numbers and end up as 1, the same as a missing density.
        if (!repaired) repaired = Clamped(density, 0, CatalogueCheck::kMaxDensity);
        if (!repaired) repaired = 1;
        Warn(densityPath, "is " + Shown(density) + ", not a whole number from 0 to " +
                              std::to_string(CatalogueCheck::kMaxDensity) + "; using " +
                              std::to_string(*repaired));
        density = *repaired;
        return e;
    }

    std::string source_;
    const CatalogueCheck::Fallback& fallback_;
    std::string fallbackName_;
    bool quiet_ = false;
    bool fallbackLoaded_ = false;
    JsonValue fallbackTree_;
    // One slot per level, empty until that level's fallback record is first asked for.
    std::vector<std::optional<Tree>> fallbackRecords_;
};

}  // namespace

// Returns the reason a catalogue can't be repaired at all, or an empty string when it can. Only
// the top level is judged; faults inside records are left to Repair. The fallback tree is held to
// the same test.
std::string CatalogueCheck::Unusable(const JsonValue& tree) {
    if (!tree.HasValue()) return "no catalogue";
    if (!tree.IsArray()) return "the top level is " + Shown(tree.raw()) + ", not an array of species records";
    if (tree.Count() < 1) return "the top level is an empty array: no species records";
    return {};
}

JsonValue CatalogueCheck::Repair(const JsonValue& tree, std::string_view source, const Fallback& fallback,
                                 std::string_view fallbackName, const JsonParseNotes& notes) {
    Repairer fix(source, fallback, fallbackName);
    constexpr size_t kShownDuplicates = 10;
    // Long lists are shortened: with 13 repeated keys, ten get a line of their own and one more
    // line counts the remaining 3.
    for (size_t i = 0; i < notes.duplicateKeys.size() && i < kShownDuplicates; ++i)
        fix.Warn(notes.duplicateKeys[i], "is given more than once; the last value is used");
    if (notes.duplicateKeys.size() > kShownDuplicates)
        fix.WarnDocument(std::to_string(notes.duplicateKeys.size() - kShownDuplicates) +
                         " more keys are given more than once");

    const Tree& given = tree.raw();
    const int count = static_cast<int>(given.size());
    if (count > kLevels)
        fix.WarnDocument("has " + std::to_string(count) + " records; the game plays " +
                         std::to_string(kLevels) + " levels, the records after [" +
                         std::to_string(kLevels - 1) + "] are dropped");
    if (count < kLevels) {
        // Being below kLevels, count is itself the first missing level, so this lookup stays
        // within the record slots.
        const bool fromFallback = fix.HasFallback(count);
        fix.WarnDocument(
            "has " + std::to_string(count) + (count == 1 ? " record" : " records") + ", the game needs " +
            std::to_string(kLevels) + "; levels " + std::to_string(count) + " to " +
            std::to_string(kLevels - 1) + " are taken from " +
            (fromFallback ? fix.fallbackName() : std::string("plain records of nutrient pellets")));
    }
    Tree out = Tree::array();
    for (int level = 0; level < kLevels; ++level) {
        // Fetched only when the whole record has to be replaced, which leaves the fallback unread
        // for sound catalogues. The level test comes first so that given is never indexed past its
        // end.
        const Tree* fb = level >= count || !given[static_cast<size_t>(level)].is_object()
                             ? fix.FallbackRecord(level)
                             : nullptr;
        if (level >= count) {
            // The fallback record is copied rather than moved, so the Repairer's cached one stays
            // intact.
            out.push_back(fb ? *fb : Repairer::PlainRecord(level));
            continue;
        }
        const Tree& record = given[static_cast<size_t>(level)];
        if (!record.is_object()) {
            fix.Warn("[" + std::to_string(level) + "]",
                     "is " + Shown(record) + ", not a species record (an object); using " +
                         (fb ? "the record of " + fix.fallbackName() : std::string("a plain record")));
            out.push_back(fb ? *fb : Repairer::PlainRecord(level));
            continue;
        }
        out.push_back(fix.Record(level, record, true));
    }
    return JsonValue::FromRaw(std::move(out));
}

}  // namespace pe
