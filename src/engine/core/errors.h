// Engine errors: what game code may raise by using the engine wrongly.
// Every call into game code runs inside a guard that catches these (and the
// standard library's logic errors), logs one line and abandons that callback.
#pragma once
#include <stdexcept>
#include <string>

namespace pe {

/// Base of every error the engine raises into game code.
struct EngineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A weak handle was used after its target was destroyed, or a lookup found nothing.
struct MissingReferenceError : EngineError {
    using EngineError::EngineError;
};

/// An index outside a container's range.
struct IndexOutOfRangeError : EngineError {
    using EngineError::EngineError;
};

/// A JSON value of the wrong kind was read (a fraction under an integer key, ...).
struct JsonTypeError : EngineError {
    using EngineError::EngineError;
};

/// A JSON object has no member under the key asked for.
struct MissingKeyError : EngineError {
    using EngineError::EngineError;
};

/// Checked element access that raises the engine's index error.
template <class Container>
/// The element at `index`; raises IndexOutOfRangeError outside the container.
auto& At(Container& c, long long index) {
    if (index < 0 || static_cast<unsigned long long>(index) >= c.size())
        throw IndexOutOfRangeError("index " + std::to_string(index) + " out of range (size " +
                                   std::to_string(c.size()) + ")");
    return c[static_cast<size_t>(index)];
}

}  // namespace pe
