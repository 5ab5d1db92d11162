/*
 * Makes the game's host calls on a Java VM through JNI and brings the Java side's reports back. An
 * outgoing call gets the calling thread's JNIEnv, opens a local reference frame, takes the class
 * from a cache of global references, looks the method up by signature and turns a Java exception
 * into HostCallError. Reports travel the other way through NativeSendReport, which pushes into the
 * queue g_target points to, under g_targetMutex. A JniHost needs a running VM at construction;
 * StartVm finds or creates one from a libjvm opened at run time.
 */
#ifdef PRIMORDIAL_HAS_JNI
#include "host/jni_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "host/host_call.h"

namespace host {

namespace {

// The queue the native report method feeds: the most recent JniHost's. The
// native method may run on any Java thread, hence the lock.
std::mutex g_targetMutex;
// Null while no host is registered. It points into a JniHost, so that host must clear it before
// its queue goes away.
pe::HostReportQueue* g_target = nullptr;

// FindClass wants slashes: "a.b.C" becomes "a/b/C", and a name that already has slashes passes
// unchanged.
std::string SlashName(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

std::string ToUtf8(JNIEnv* env, jstring s) {
    const jsize n = env->GetStringLength(s);
    // These characters are not zero-terminated, which is why the length is read separately.
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) return {};
    std::u16string text(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(n));
    env->ReleaseStringChars(s, chars);
    return Utf16ToUtf8(text);
}

// Goes through UTF-16 because NewStringUTF expects JNI's modified UTF-8, which differs for
// characters outside the basic plane. Returns null with a Java exception pending when the string
// cannot be made.
jstring ToJava(JNIEnv* env, const std::string& s) {
    const std::u16string text = Utf8ToUtf16(s);
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

// Clears a pending Java exception and returns its description ("" if none).
std::string TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable t = env->ExceptionOccurred();
    // Must come before the lookups below: most JNI functions may not be called while an exception
    // is pending.
    env->ExceptionClear();
    std::string what = "a Java exception";
    if (t) {
        jclass objectClass = env->FindClass("java/lang/Object");
        jmethodID toString =
            objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto s = static_cast<jstring>(env->CallObjectMethod(t, toString));
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else if (s)
                what = ToUtf8(env, s);
        }
    }
    return what;
}

void ThrowIfException(JNIEnv* env, const std::string& context) {
    std::string what = TakeException(env);
    if (!what.empty()) throw pe::HostCallError(context.empty() ? what : context + ": " + what);
}

// Pops a local reference frame on every way out of a call.
struct LocalFrame {
    JNIEnv* env;
    explicit LocalFrame(JNIEnv* e, jint capacity) : env(e) {
        // If this fails the constructor throws, so the destructor does not run and no frame is
        // popped that was never pushed.
        if (env->PushLocalFrame(capacity) != 0) {
            TakeException(env);
            throw pe::HostCallError("out of JNI local references");
        }
    }
    ~LocalFrame() { env->PopLocalFrame(nullptr); }
};

void JNICALL NativeSendReport(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    if (!object || !method) {
        pe::Log::Warning("host report without an object or method name ignored");
        return;
    }
    // A null argument stays nullopt, distinct from an empty string. The conversions run before the
    // lock is taken.
    pe::HostReport report{ToUtf8(env, object), ToUtf8(env, method), std::nullopt};
    if (argument) report.argument = ToUtf8(env, argument);
    // Held through Push, so a host being destroyed on another thread cannot take its queue away
    // halfway.
    std::lock_guard lock(g_targetMutex);
    if (g_target)
        g_target->Push(std::move(report));
    else
        pe::Log::Warning("host report " + report.method + " arrived with no game running; dropped");
}

}  // namespace

JniHost::JniHost(JavaVM* vm, JniHostSettings settings) : vm_(vm), settings_(std::move(settings)) {
    if (!vm_) throw pe::HostCallError("no Java VM");
    JNIEnv* env = Env();
    jclass player = ClassOf(env, settings_.playerClass);
    static const JNINativeMethod kMethods[] = {
        {const_cast<char*>("sendReport"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSendReport)},
    };
    if (env->RegisterNatives(player, kMethods, 1) != 0)
        ThrowIfException(env, "binding " + settings_.playerClass + ".sendReport");
    // Done last, after every step that can throw, so a failed construction leaves no pointer to a
    // queue that no longer exists.
    std::lock_guard lock(g_targetMutex);
    g_target = &reports();
}

JniHost::~JniHost() {
    {
        std::lock_guard lock(g_targetMutex);
        // A host created later may have taken over the reports; its registration is left alone.
        if (g_target == &reports()) g_target = nullptr;
    }
    JNIEnv* env = nullptr;
    // GetEnv is asked directly because Env() can throw, which a destructor must not do.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        for (auto& [name, cls] : classes_) env->DeleteGlobalRef(cls);
}

// A JNIEnv belongs to one thread, so it is fetched for each call and not stored; a thread the VM
// does not know yet is attached first.
JNIEnv* JniHost::Env() {
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    throw pe::HostCallError("this thread cannot reach the Java VM");
}

jclass JniHost::ClassOf(JNIEnv* env, const std::string& name) {
    std::lock_guard lock(classesMutex_);
    if (auto it = classes_.find(name); it != classes_.end()) return it->second;
    jclass local = env->FindClass(SlashName(name).c_str());
    if (!local) {
        TakeException(env);
        throw pe::HostCallError("no Java class " + name);
    }
    // A local reference would die with the caller's LocalFrame and be useless on other threads;
    // the cached one must outlive both.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    classes_[name] = global;
    return global;
}

void JniHost::CallStatic(const std::string& className, const std::string& method,
                         const std::vector<pe::HostArg>& args) {
    JNIEnv* env = Env();
    // Room for one reference per argument plus eight for the call's own: three arguments ask for
    // 11.
    LocalFrame frame(env, static_cast<jint>(args.size()) + 8);
    jclass cls = ClassOf(env, className);
    const std::string signature = JniSignature(args);
    // The match is exact: a string and an int look for "(Ljava/lang/String;I)V", so a Java method
    // taking a long instead is not found.
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        TakeException(env);
        throw pe::HostCallError("no static method " + className + "." + method + signature);
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (auto* s = std::get_if<std::string>(&args[i])) {
            values[i].l = ToJava(env, *s);
            if (!values[i].l) ThrowIfException(env, "passing a string to " + method);
        } else {
            values[i].i = std::get<int32_t>(args[i]);
        }
    }
    env->CallStaticVoidMethodA(cls, id, values.data());
    ThrowIfException(env, "");  // the caller names the call
}

int32_t JniHost::CallActivityInt(const std::string& method) {
    JNIEnv* env = Env();
    LocalFrame frame(env, 8);
    jclass player = ClassOf(env, settings_.playerClass);
    jfieldID field =
        env->GetStaticFieldID(player, settings_.activityField.c_str(), settings_.activityFieldType.c_str());
    if (!field) {
        TakeException(env);
        throw pe::HostCallError("no field " + settings_.playerClass + "." + settings_.activityField);
    }
    // Read on each call, so a change of activity is picked up.
    jobject activity = env->GetStaticObjectField(player, field);
    if (!activity) throw pe::HostCallError("no current activity for " + method);
    // The method is looked up on the object's actual class, since the field may be declared as
    // plain Object.
    jclass cls = env->GetObjectClass(activity);
    jmethodID id = env->GetMethodID(cls, method.c_str(), "()I");
    if (!id) {
        TakeException(env);
        throw pe::HostCallError("the activity has no method int " + method + "()");
    }
    const jint value = env->CallIntMethod(activity, id);
    // After an exception the value means nothing, so this check comes before it is returned.
    ThrowIfException(env, "activity." + method);
    return static_cast<int32_t>(value);
}

namespace {

// The Java VM's two entry points, from libjvm loaded when a VM is first asked
// for: a game that never starts one (any host but this) does not load it.
struct JvmEntries {
    jint (*getCreated)(JavaVM**, jsize, jsize*) = nullptr;
    jint (*create)(JavaVM**, void**, void*) = nullptr;
    // Empty exactly when both entry points were found.
    std::string error;
};

const JvmEntries& Jvm() {
    // Runs once, even with several threads; a failed load is remembered too and not tried again.
    static const JvmEntries entries = [] {
        JvmEntries e;
        void* lib = dlopen(PRIMORDIAL_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        if (!lib) {
            const char* why = dlerror();
            e.error =
                std::string("the Java VM library cannot be loaded: ") + (why ? why : PRIMORDIAL_JVM_LIBRARY);
            return e;
        }
        e.getCreated = reinterpret_cast<decltype(e.getCreated)>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
        e.create = reinterpret_cast<decltype(e.create)>(dlsym(lib, "JNI_CreateJavaVM"));
        if (!e.getCreated || !e.create)
            e.error = std::string(PRIMORDIAL_JVM_LIBRARY) + " has no JNI entry points";
        return e;
    }();
    return entries;
}

}  // namespace

JavaVM* JniHost::StartVm(const std::string& classPath, std::string* error) {
    static std::mutex mutex;
    // Keeps the check for an existing VM and the creation of one together, so two threads cannot
    // both try to create it.
    std::lock_guard lock(mutex);
    const JvmEntries& jvm = Jvm();
    if (!jvm.error.empty()) {
        if (error) *error = jvm.error;
        return nullptr;
    }
    JavaVM* existing = nullptr;
    jsize count = 0;
    // A VM that already runs is returned as it is; classPath then has no effect.
    if (jvm.getCreated(&existing, 1, &count) == JNI_OK && count > 0) return existing;
    // The options hold a pointer into this string, so it must live until the VM is created.
    std::string cp = "-Djava.class.path=" + classPath;
    JavaVMOption options[] = {
        {const_cast<char*>(cp.c_str()), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},  // leave the process's signals to it
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = static_cast<jint>(std::size(options));
    init.options = options;
    // An option the VM does not know makes creation fail instead of being skipped.
    init.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Success also attaches the calling thread, so Env() on it finds its JNIEnv at once.
    const jint rc = jvm.create(&vm, reinterpret_cast<void**>(&env), &init);
    if (rc != JNI_OK) {
        if (error) *error = "JNI_CreateJavaVM failed with code " + std::to_string(rc);
        return nullptr;
    }
    return vm;
}

}  // namespace host
#endif  // PRIMORDIAL_HAS_JNI
