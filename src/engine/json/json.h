// A small JSON reader over nlohmann/json.
//
// `JsonValue` is a handle on a node of a shared, read-only tree: copies are
// cheap and keep the tree alive. Access by position and key, an element count,
// strict integer reads (a fraction, string or boolean raises JsonTypeError
// naming the key) and text reads. A default-constructed value holds no tree
// ("nothing"); using it raises MissingReferenceError.
//
// The typed mapper fills a record's fields from same-named keys:
//   struct Enemy { int32_t index = 0; std::string name; };
//   PE_JSON_RECORD(Enemy, index, name)
//   Enemy e = pe::JsonMap<Enemy>(pe::JsonValue::Parse(text));
// Keys without a field are ignored; fields without a key keep their values.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/errors.h"

namespace pe {

/// The tree type underneath: members keep their document order.
using JsonTree = nlohmann::ordered_json;

/// Text that is not valid JSON (or nested deeper than kMaxJsonDepth, or a
/// number beyond the range of a double); the message gives the byte position
/// where the reader knows it.
struct JsonParseError : EngineError {
    JsonParseError(const std::string& what, size_t bytePosition) : EngineError(what), byte(bytePosition) {}
    size_t byte;  ///< Byte position (1-based) at which parsing failed.
};

/// Deepest nesting of arrays and objects the reader accepts. Deeper text is a
/// parse error: walking such a tree would exhaust the stack.
constexpr int kMaxJsonDepth = 100;

/// What a parse noticed without failing: each member name given twice in one
/// object, as the path of the member (the last value given is the one kept).
struct JsonParseNotes {
    std::vector<std::string> duplicateKeys;
};

class JsonValue {
  public:
    /// Nothing: no tree.
    JsonValue() = default;

    /// Parses UTF-8 text into a new tree; raises JsonParseError. With `notes`,
    /// duplicate member names are listed there.
    static JsonValue Parse(std::string_view text, JsonParseNotes* notes = nullptr);
    /// A tree holding a copy of an nlohmann value.
    static JsonValue FromRaw(JsonTree value);

    /// True when this handle refers to a tree.
    bool HasValue() const { return node_ != nullptr; }
    explicit operator bool() const { return HasValue(); }

    bool IsNull() const { return Node().is_null(); }
    bool IsObject() const { return Node().is_object(); }
    bool IsArray() const { return Node().is_array(); }
    bool IsString() const { return Node().is_string(); }
    bool IsBool() const { return Node().is_boolean(); }
    bool IsNumber() const { return Node().is_number(); }
    /// A JSON integer (written without fraction or exponent).
    bool IsInteger() const { return Node().is_number_integer(); }

    /// Elements of an array or members of an object; 0 for any other value.
    int Count() const;
    /// Element of an array; IndexOutOfRangeError outside, JsonTypeError on a non-array.
    JsonValue operator[](int index) const;
    /// Member of an object; MissingKeyError when absent, JsonTypeError on a non-object.
    JsonValue operator[](std::string_view key) const;
    JsonValue operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    /// True when this is an object with a member under the key.
    bool Has(std::string_view key) const;
    /// Member names of an object in document order (empty for other values).
    std::vector<std::string> Keys() const;

    /// A JSON integer that fits 32 bits; anything else raises JsonTypeError.
    int32_t AsInt() const;
    /// A JSON integer; anything else raises JsonTypeError.
    int64_t AsInt64() const;
    /// Any JSON number; anything else raises JsonTypeError.
    double AsDouble() const;
    /// A JSON boolean; anything else raises JsonTypeError.
    bool AsBool() const;
    /// A JSON string; anything else raises JsonTypeError.
    std::string AsString() const;
    /// Text form: a string's characters unchanged, any other value its JSON text.
    std::string AsText() const;
    /// The value as compact JSON text.
    std::string Dump() const;

    /// Shorthands for reading a member: record.GetInt("upgradeExp").
    int32_t GetInt(std::string_view key) const { return (*this)[key].AsInt(); }
    std::string GetText(std::string_view key) const { return (*this)[key].AsText(); }

    /// Where this value sits in its tree, e.g. [3].enemyDataArr[0].enemyIndex.
    const std::string& path() const { return path_; }
    /// The key or position this value was reached by ("" for the root).
    const std::string& name() const { return name_; }
    /// The underlying node (nothing raises MissingReferenceError).
    const JsonTree& raw() const { return Node(); }

  private:
    JsonValue(std::shared_ptr<const JsonTree> root, const JsonTree* node, std::string path, std::string name)
        : root_(std::move(root)), node_(node), path_(std::move(path)), name_(std::move(name)) {}
    const JsonTree& Node() const;
    [[noreturn]] void TypeError(const char* wanted) const;

    std::shared_ptr<const JsonTree> root_;
    const JsonTree* node_ = nullptr;
    std::string path_;
    std::string name_;
};

// --- typed mapper ---------------------------------------------------------------

namespace json_detail {
inline void Read(const JsonValue& v, int32_t& out) {
    out = v.AsInt();
}
inline void Read(const JsonValue& v, int64_t& out) {
    out = v.AsInt64();
}
inline void Read(const JsonValue& v, bool& out) {
    out = v.AsBool();
}
inline void Read(const JsonValue& v, double& out) {
    out = v.AsDouble();
}
inline void Read(const JsonValue& v, float& out) {
    out = static_cast<float>(v.AsDouble());
}
inline void Read(const JsonValue& v, std::string& out) {
    out = v.AsString();
}
template <class T>
void Read(const JsonValue& v, std::vector<T>& out);
// Records declared with PE_JSON_RECORD (found by argument-dependent lookup).
template <class T>
auto Read(const JsonValue& v, T& out) -> decltype(PeJsonFill(v, out), void()) {
    PeJsonFill(v, out);
}
template <class T>
void Read(const JsonValue& v, std::vector<T>& out) {
    if (!v.IsArray())
        throw JsonTypeError("JSON value under \"" + v.name() + "\" (" + v.path() + ") is not an array");
    out.clear();
    out.resize(static_cast<size_t>(v.Count()));
    for (int i = 0; i < v.Count(); ++i) Read(v[i], out[static_cast<size_t>(i)]);
}
/// Fills `field` from the member `key` of object `v` when it is there.
template <class T>
void ReadMember(const JsonValue& v, const char* key, T& field) {
    if (v.Has(key)) Read(v[key], field);
}
/// Raises JsonTypeError unless `v` is an object.
void RequireObject(const JsonValue& v);
}  // namespace json_detail

/// Maps a JSON object onto a record declared with PE_JSON_RECORD.
template <class T>
T JsonMap(const JsonValue& v) {
    T out{};
    json_detail::Read(v, out);
    return out;
}
/// Parses text and maps it onto a record.
template <class T>
T JsonMapText(std::string_view text) {
    return JsonMap<T>(JsonValue::Parse(text));
}

}  // namespace pe

// Applies a macro to each argument (up to 64).
#define PE_JSON_PARENS ()
#define PE_JSON_EXPAND(...) PE_JSON_EXPAND3(PE_JSON_EXPAND3(PE_JSON_EXPAND3(PE_JSON_EXPAND3(__VA_ARGS__))))
#define PE_JSON_EXPAND3(...) PE_JSON_EXPAND2(PE_JSON_EXPAND2(PE_JSON_EXPAND2(PE_JSON_EXPAND2(__VA_ARGS__))))
#define PE_JSON_EXPAND2(...) PE_JSON_EXPAND1(PE_JSON_EXPAND1(PE_JSON_EXPAND1(PE_JSON_EXPAND1(__VA_ARGS__))))
#define PE_JSON_EXPAND1(...) __VA_ARGS__
#define PE_JSON_FOR_EACH(macro, ...) __VA_OPT__(PE_JSON_EXPAND(PE_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define PE_JSON_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(PE_JSON_FOR_EACH_AGAIN PE_JSON_PARENS(macro, __VA_ARGS__))
#define PE_JSON_FOR_EACH_AGAIN() PE_JSON_FOR_EACH_HELPER
#define PE_JSON_READ_FIELD(field) ::pe::json_detail::ReadMember(v, #field, out.field);

/// Declares the typed mapping of a record: its listed fields are filled from
/// same-named keys. Put it in the record's namespace, after the record.
#define PE_JSON_RECORD(Type, ...)                                 \
    inline void PeJsonFill(const ::pe::JsonValue& v, Type& out) { \
        ::pe::json_detail::RequireObject(v);                      \
        PE_JSON_FOR_EACH(PE_JSON_READ_FIELD, __VA_ARGS__)         \
    }
