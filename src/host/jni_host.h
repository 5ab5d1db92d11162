// The JNI bridge: the host calls of the game made on a Java virtual machine, as
// on Android. Static methods of the named class take String and int arguments
// (the JNI signature is built from the argument types); the activity queries
// call an int method without arguments on the activity that the engine's Java
// player class publishes; the host sends reports through the player class's
// native sendReport(object, method, argument), from any Java thread.
//
// Built only with a JDK (PRIMORDIAL_HAS_JNI).
#pragma once
#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/host/bridge.h"
#include "host/utf16.h"

namespace host {

struct JniHostSettings {
    /// The engine's Java player class: holds the activity and the native report method.
    std::string playerClass = "pe.host.EnginePlayer";
    /// Its static field holding the current activity, and the field's JNI type.
    std::string activityField = "currentActivity";
    std::string activityFieldType = "Ljava/lang/Object;";
};

class JniHost : public pe::HostBridge {
  public:
    /// Uses a running VM and routes the player class's reports into this host's
    /// queue. Throws HostCallError when the player class cannot be bound.
    explicit JniHost(JavaVM* vm, JniHostSettings settings = {});
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<pe::HostArg>& args) override;
    int32_t CallActivityInt(const std::string& method) override;

    /// The process's VM, started on first use with this class path (a process
    /// can start only one). Returns nullptr and fills `error` when it cannot start.
    static JavaVM* StartVm(const std::string& classPath, std::string* error = nullptr);

  private:
    JNIEnv* Env();
    /// A global reference to the class ("a.b.C" or "a/b/C"), looked up once.
    jclass ClassOf(JNIEnv* env, const std::string& name);

    JavaVM* vm_;
    JniHostSettings settings_;
    std::mutex classesMutex_;
    std::map<std::string, jclass> classes_;
};

}  // namespace host
