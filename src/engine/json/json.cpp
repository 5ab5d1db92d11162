/*
 * Parses JSON text into one shared tree that is not changed afterwards, and reads it through light
 * handles. Parse lets the library's event parser drive WatchedReader, which passes each event on
 * to the library's tree builder and keeps a stack of open containers for paths and the depth
 * limit. A handle holds the shared root, a pointer to its node and the path to it, so a child
 * keeps the whole tree alive and can name itself in an error. Reads go through Node(), which
 * refuses an empty handle.
 */
#include "engine/json/json.h"

#include <functional>
#include <set>

namespace pe {

namespace {

// Builds the tree like the library's own reader and follows where it is, so
// that a note or an error can name the path; refuses nesting deeper than
// kMaxJsonDepth before anything deeper is built. (The library's callback
// reader would do the same but is quadratic in the length of an array.)
class WatchedReader {
  public:
    using Dom = nlohmann::detail::json_sax_dom_parser<JsonTree>;
    // The `true` makes the builder throw on a syntax error instead of returning false. Parse
    // relies on this, as it ignores the result of sax_parse.
    WatchedReader(JsonTree& result, JsonParseNotes* notes) : dom_(result, true), notes_(notes) {}

    // A type of its own, so that Parse can tell it from the library's exceptions. The path is that
    // of the container refused.
    struct TooDeep {
        std::string path;
    };

    bool null() { return Value(dom_.null()); }
    bool boolean(bool v) { return Value(dom_.boolean(v)); }
    bool number_integer(JsonTree::number_integer_t v) { return Value(dom_.number_integer(v)); }
    bool number_unsigned(JsonTree::number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
    bool number_float(JsonTree::number_float_t v, const JsonTree::string_t& s) {
        return Value(dom_.number_float(v, s));
    }
    bool string(JsonTree::string_t& v) { return Value(dom_.string(v)); }
    bool binary(JsonTree::binary_t& v) { return Value(dom_.binary(v)); }
    bool start_object(std::size_t n) {
        Enter(false);
        return dom_.start_object(n);
    }
    bool key(JsonTree::string_t& k) {
        // Key events come only inside an object, so the top frame is that object's.
        Frame& f = frames_.back();
        f.key = k;
        // The key is stored in the frame first, so Path() ends in the repeated name. A name given
        // three times is noted twice.
        if (notes_ && !f.keys.insert(k).second) notes_->duplicateKeys.push_back(Path());
        return dom_.key(k);
    }
    bool end_object() {
        // Popped before Value() so that the finished container counts as an element of the array
        // around it. In [[1,2],3] closing the inner array moves the outer index to 1, the position
        // of the 3.
        frames_.pop_back();
        return Value(dom_.end_object());
    }
    bool start_array(std::size_t n) {
        Enter(true);
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return Value(dom_.end_array());
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return dom_.parse_error(position, token, e);
    }

  private:
    // One open container: arrays use `index`, objects use `key` and `keys`.
    struct Frame {
        bool array;
        long index;
        std::string key;
        // Names met so far in this object; stays empty when no notes are wanted.
        std::set<std::string> keys;
    };
    void Enter(bool array) {
        // The 100th level finds 99 frames and is accepted; the 101st finds 100 and throws.
        if (static_cast<int>(frames_.size()) >= kMaxJsonDepth) throw TooDeep{Path()};
        frames_.push_back(Frame{array, 0, {}, {}});
    }
    // A value is complete: the next one of an array has the next position.
    bool Value(bool ok) {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return ok;
    }
    // The path of the value being read, shortened for very deep text.
    std::string Path() const {
        std::string out;
        for (const Frame& f : frames_) {
            // Tested before each part is added, so the result can pass 120 by one part, however
            // long its key is.
            if (out.size() > 120) return out + "...";
            // In {"a":[5,{"b":1}]} the member b gets the path a[1].b; no dot is put before the
            // first key or before an index.
            if (f.array)
                out += "[" + std::to_string(f.index) + "]";
            else
                out += (out.empty() ? "" : ".") + f.key;
        }
        return out;
    }

    Dom dom_;
    JsonParseNotes* notes_;
    std::vector<Frame> frames_;
};

}  // namespace

// Notes are added to what the caller's list already holds, and those gathered before a failure
// stay in it.
JsonValue JsonValue::Parse(std::string_view text, JsonParseNotes* notes) {
    try {
        auto tree = std::make_shared<JsonTree>();
        WatchedReader reader(*tree, notes);
        JsonTree::sax_parse(text.begin(), text.end(), &reader);
        std::shared_ptr<const JsonTree> root = std::move(tree);
        // Taken before the call, since an argument that moves `root` might be evaluated ahead of
        // root.get(). Moving the shared pointer leaves the tree at its address.
        const JsonTree* node = root.get();
        return JsonValue(std::move(root), node, "", "");
    } catch (const WatchedReader::TooDeep& e) {
        throw JsonParseError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" +
                                 (e.path.empty() ? std::string() : " under " + e.path),
                             0);
    } catch (const JsonTree::parse_error& e) {
        // parse_error derives from the library's general exception, so this handler must come
        // before the next one or the byte position would be lost.
        throw JsonParseError("JSON parse error at byte " + std::to_string(e.byte) + ": " + e.what(), e.byte);
    } catch (const JsonTree::exception& e) {
        // A number beyond a double's range, and the like.
        throw JsonParseError(std::string("JSON value out of range: ") + e.what(), 0);
    }
}

JsonValue JsonValue::FromRaw(JsonTree value) {
    auto root = std::make_shared<const JsonTree>(std::move(value));
    const JsonTree* node = root.get();
    return JsonValue(std::move(root), node, "", "");
}

const JsonTree& JsonValue::Node() const {
    if (!node_) throw MissingReferenceError("the JSON value holds nothing");
    return *node_;
}

namespace {
// A value as JSON text for a message: never throws on bad UTF-8 and is cut
// after a readable length.
std::string Shown(const JsonTree& n) {
    constexpr size_t kMax = 120;
    std::string text = n.dump(-1, ' ', false, JsonTree::error_handler_t::replace);
    if (text.size() > kMax) {
        // text[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves
        // back, so no character is split: with a three-byte character at bytes 119 to 121 the cut
        // goes from 120 to 119.
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
    }
    return text;
}
}  // namespace

// For a number 5 at a[1].b read as a string the message is: JSON value under "b" (a[1].b) is not a
// string: 5.
void JsonValue::TypeError(const char* wanted) const {
    const std::string where = path_.empty() ? "the JSON document" : "JSON value under \"" + name() + "\"";
    throw JsonTypeError(where + (path_.empty() ? "" : " (" + path_ + ")") + " is not " + wanted + ": " +
                        Shown(Node()));
}

int JsonValue::Count() const {
    const auto& n = Node();
    return n.is_array() || n.is_object() ? static_cast<int>(n.size()) : 0;
}

JsonValue JsonValue::operator[](int index) const {
    const auto& n = Node();
    if (!n.is_array()) TypeError("an array");
    if (index < 0 || static_cast<size_t>(index) >= n.size())
        throw IndexOutOfRangeError("JSON index " + std::to_string(index) + " out of range (" +
                                   std::to_string(n.size()) + " elements" +
                                   (path_.empty() ? "" : " in " + path_) + ")");
    // The checks above must come first, as the library does not check the index itself. Element 2
    // of `items` gets the path items[2] and the name 2.
    return JsonValue(root_, &n[static_cast<size_t>(index)], path_ + "[" + std::to_string(index) + "]",
                     std::to_string(index));
}

JsonValue JsonValue::operator[](std::string_view key) const {
    const auto& n = Node();
    const std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (!n.is_object())
        throw JsonTypeError("JSON value " + (path_.empty() ? std::string("at the top") : path_) +
                            " is not an object; cannot read key \"" + std::string(key) + "\"");
    // The library's operator[] on a const node has undefined behaviour for a missing key, hence
    // find(). The ordered tree searches its members one after another.
    auto it = n.find(key);
    if (it == n.end())
        throw MissingKeyError("JSON key \"" + std::string(key) + "\" not found (" + childPath + ")");
    return JsonValue(root_, &*it, childPath, std::string(key));
}

bool JsonValue::Has(std::string_view key) const {
    const auto& n = Node();
    return n.is_object() && n.contains(key);
}

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> out;
    const auto& n = Node();
    // Needed because key() throws on an iterator over anything but an object.
    if (n.is_object())
        for (auto it = n.begin(); it != n.end(); ++it) out.push_back(it.key());
    return out;
}

int64_t JsonValue::AsInt64() const {
    const auto& n = Node();
    if (n.is_number_integer()) return n.get<int64_t>();
    if (n.is_number_unsigned() && n.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
        return n.get<int64_t>();
    TypeError("an integer");
}

int32_t JsonValue::AsInt() const {
    const auto& n = Node();
    if (n.is_number_integer()) {
        // The library keeps a literal without a minus sign as unsigned, and is_number_integer() is
        // true for both kinds. Each is compared in its own type: 18446744073709551615 taken as
        // signed would be -1 and pass.
        if (n.is_number_unsigned()) {
            if (n.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) return n.get<int32_t>();
        } else {
            const int64_t v = n.get<int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        }
        // A whole number out of range, such as 3000000000, ends here; 1.5 or a string gets the
        // message below.
        TypeError("a 32-bit integer");
    }
    TypeError("an integer");
}

double JsonValue::AsDouble() const {
    const auto& n = Node();
    if (!n.is_number()) TypeError("a number");
    // Integers beyond 2^53 may be rounded here.
    return n.get<double>();
}

bool JsonValue::AsBool() const {
    const auto& n = Node();
    if (!n.is_boolean()) TypeError("a boolean");
    return n.get<bool>();
}

std::string JsonValue::AsString() const {
    const auto& n = Node();
    if (!n.is_string()) TypeError("a string");
    return n.get<std::string>();
}

std::string JsonValue::AsText() const {
    const auto& n = Node();
    // The string "a" comes back without quotes, where Dump() keeps them; null becomes the text
    // null.
    return n.is_string() ? n.get<std::string>() : n.dump(-1, ' ', false, JsonTree::error_handler_t::replace);
}

std::string JsonValue::Dump() const {
    return Node().dump(-1, ' ', false, JsonTree::error_handler_t::replace);
}

namespace json_detail {
// The generated PeJsonFill calls this before it reads any field. ReadMember skips absent keys, and
// Has() is false for a non-object, so without this check an array would silently leave the record
// at its defaults.
void RequireObject(const JsonValue& v) {
    if (!v.IsObject())
        throw JsonTypeError(
            "JSON value " +
            (v.path().empty() ? std::string("at the top") : "under \"" + v.name() + "\" (" + v.path() + ")") +
            " is not an object: " + Shown(v.raw()));
}
}  // namespace json_detail

}  // namespace pe
