// The bridge to the host application: static calls on a Java class with string
// and 32-bit integer arguments, integer queries on the current activity, and a
// queue through which the host sends reports to a scene object by name.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace pe {

/// The Java class of the host application whose static methods the game calls
/// (its activity on Android; the stand-in hosts answer under the same name).
inline constexpr const char* kHostJavaClass = "com.game.common.NimbusMainActivity";

/// One argument of a host call: a Java String or a Java int.
using HostArg = std::variant<std::string, int32_t>;

/// A host call that could not be made: the class or method is missing, the
/// arguments do not fit, or the host raised. Hosts throw it from their calls.
struct HostCallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A report from the host to the scene object `object`, method `method`.
struct HostReport {
    /// Name of the scene object the report goes to.
    std::string object;
    /// Name of the method called on its components.
    std::string method;
    /// The report's one text, when it has one.
    std::optional<std::string> argument;
};

/// Reports queued by the host (from any thread), delivered on the main thread between frames.
class HostReportQueue {
  public:
    /// Queues a report (from any thread).
    void Push(HostReport report);
    /// Takes every queued report, oldest first.
    std::vector<HostReport> TakeAll();
    /// True when nothing is queued.
    bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::deque<HostReport> queue_;
};

/// What the game may ask of its host. Implementations: scripted (tests),
/// desktop (a player on a desktop) and JNI (the Android application).
/// Calls are made on the main thread; a failing call throws HostCallError.
class HostBridge {
  public:
    virtual ~HostBridge() = default;
    /// Calls a static void method `method` of the Java class `className`.
    virtual void CallStatic(const std::string& className, const std::string& method,
                            const std::vector<HostArg>& args) = 0;
    /// Calls an int-returning method of the current activity (no arguments).
    virtual int32_t CallActivityInt(const std::string& method) = 0;
    /// Called once per frame on the main thread (overlays, countdowns).
    virtual void Tick(float /*realDeltaSeconds*/) {}
    /// True while the host shows something over the whole game (a full-screen
    /// advert): the game is paused and given no input meanwhile, as a phone
    /// pauses the game's activity under the advert's.
    virtual bool CoversGame() { return false; }
    /// The player pressed the phone's back key (Escape on a desktop): the host
    /// closes what it shows over the game, or handles leaving the game.
    virtual void Back() {}
    /// The queue the host posts reports into.
    HostReportQueue& reports() { return reports_; }

  private:
    HostReportQueue reports_;
};

/// A host that does nothing and answers 0; the default when none is set.
class NullHostBridge : public HostBridge {
  public:
    void CallStatic(const std::string&, const std::string&, const std::vector<HostArg>&) override {}
    int32_t CallActivityInt(const std::string&) override { return 0; }
};

}  // namespace pe
