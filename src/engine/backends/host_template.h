// Template of a host bridge: what a new host (the Android application's,
// through JNI) must provide. Install it with Engine::SetHost.
#pragma once
#include "engine/host/bridge.h"

namespace pe::backend_template {

class TemplateHost : public HostBridge {
  public:
    /// Must call the static void method `method` of the Java class `className` with `args` (Java
    /// String or int, in order), on the main thread; throw HostCallError when the class or method
    /// is missing, the arguments do not fit, or the callee raised.
    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<HostArg>& args) override {}
    /// Must call the int-returning, argument-less method of the current activity; throw
    /// HostCallError as above.
    int32_t CallActivityInt(const std::string& method) override { return 0; }
    /// May advance what the host draws or counts down; called once a frame with real seconds.
    void Tick(float realDeltaSeconds) override {}
    /// Must answer true while the host covers the whole game (a full-screen advert).
    bool CoversGame() override { return false; }
    // Reports to the game go into reports().Push({object, method, argument}), from any thread.
};

}  // namespace pe::backend_template
