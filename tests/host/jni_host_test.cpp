// The JNI bridge against a real JVM, with our Java host class under the
// default class name: the calls Java receives, the activity queries, reports
// from Java (also from other Java threads) and failures.
#ifdef PRIMORDIAL_HAS_JNI
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "../game/ads_fixture.h"
#include "ad_call_cases.h"
#include "content/ads/native_ad_panel.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/LumoScript.h"
#include "game/ads/Native_Selfad.h"
#include "host/jni_host.h"
#include "host/utf16.h"

using pe::ADManager;
using pe::gnhw;

namespace adtest {
namespace {

// FindClass takes the slash-separated form of a class name, whereas the name a later test assigns
// to calssl is dotted.
constexpr const char* kHostClass = "com/game/common/NimbusMainActivity";

// The static local starts the VM on first use and every test shares it, because a process cannot
// count on creating a second JVM. A failed start is stored as null and not tried again, so later
// tests stop at the ok() check in SetUp.
JavaVM* Vm() {
    static JavaVM* vm = [] {
        std::string error;
        JavaVM* v = host::JniHost::StartVm(PRIMORDIAL_JAVA_CLASSES, &error);
        if (!v) ADD_FAILURE() << error;
        return v;
    }();
    return vm;
}

// Drives the Java test host's test* controls through plain JNI.
class JavaHost {
  public:
    // Each step needs the one before it, so cls_ is non-null only when the VM, the environment and
    // the class were all found. A JNIEnv belongs to one thread, so the object must be used on the
    // thread that built it.
    JavaHost() {
        vm_ = Vm();
        if (vm_) vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
        if (env_) cls_ = env_->FindClass(kHostClass);
    }
    ~JavaHost() {
        if (cls_) env_->DeleteLocalRef(cls_);
    }
    bool ok() const { return cls_ != nullptr; }
    void Reset(int mode, int language) { Call("testReset", "(II)V", mode, language); }
    void ClearActivity() { Call("testClearActivity", "()V"); }
    void Fail(const char* method) { Call("testFail", "(Ljava/lang/String;)V", Str(method)); }
    // Registers what Java reports back once it receives `method`, so it must be called before the
    // call that triggers it. A null argument stays a Java null, which the bridge tells apart from
    // text.
    void Answer(const char* method, const char* report, const char* argument, bool fromThread) {
        Call("testAnswer", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", Str(method),
             Str(report), argument ? Str(argument) : nullptr, fromThread ? 1 : 0);
    }
    void ReportFromThread(const char* object, const char* method, const char* argument) {
        Call("testReportFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", Str(object),
             Str(method), argument ? Str(argument) : nullptr);
    }
    void JoinThreads() { Call("testJoinThreads", "()V"); }
    /// The calls Java received since the last take.
    std::vector<std::string> TakeRecord() {
        jmethodID id = env_->GetStaticMethodID(cls_, "testTakeRecord", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env_->CallStaticObjectMethod(cls_, id));
        // The length comes from GetStringLength because JNI does not promise a terminator after
        // the characters. Going through UTF-16 also avoids JNI's modified UTF-8, which splits
        // characters such as 🦠 into two encoded surrogates.
        std::u16string text(reinterpret_cast<const char16_t*>(env_->GetStringChars(s, nullptr)),
                            static_cast<size_t>(env_->GetStringLength(s)));
        std::vector<std::string> lines;
        std::istringstream in(host::Utf16ToUtf8(text));
        // An empty record yields no lines, so a test may use back() only after some call has been
        // recorded.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

  private:
    jstring Str(const char* s) {
        std::u16string t = host::Utf8ToUtf16(s);
        return env_->NewString(reinterpret_cast<const jchar*>(t.data()), static_cast<jsize>(t.size()));
    }
    template <class... A>
    void Call(const char* name, const char* sig, A... args) {
        jmethodID id = env_->GetStaticMethodID(cls_, name, sig);
        ASSERT_NE(id, nullptr) << name;
        // The arguments travel as C varargs that nothing checks against `sig`, so their types must
        // match it exactly: jint for I, jstring for a String.
        env_->CallStaticVoidMethod(cls_, id, args...);
        // A pending exception must be cleared before further ordinary JNI calls, so it is printed
        // and turned into a test failure here.
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "Java exception in " << name;
        }
    }
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jclass cls_ = nullptr;
};

class Jni : public ::testing::Test {
  protected:
    // The Java host's static state outlives a test because the VM is shared, hence the reset
    // before the bridge is installed. The raw `bridge` pointer is taken before the move; the
    // engine owns the object afterwards.
    void SetUp() override {
        ASSERT_TRUE(java.ok()) << "the Java host classes are not on the class path";
        java.Reset(1, 2);
        auto h = std::make_unique<host::JniHost>(Vm());
        bridge = h.get();
        engine.SetHost(std::move(h));
    }
    // TearDown runs before the fixture's members are destroyed, so Java threads finish their
    // reports while the engine and bridge still exist.
    void TearDown() override { java.JoinThreads(); }

    // The single frame lets the manager start up, which already makes calls to Java: the mode
    // query and, in the default setup, showBanner.
    ADManager& MakeStarted(gnhw market = gnhw::CN) {
        object = pe::CreateADManager({.Locale_area = market});
        engine.Frame(1.0 / 60);
        return *object->GetComponent<ADManager>();
    }

    // Members are destroyed in reverse order, so the log capture outlives the engine and still
    // sees what it logs while closing.
    pe::ScopedLogCapture log;
    JavaHost java;
    pe::Engine engine;
    host::JniHost* bridge = nullptr;
    pe::Object* object = nullptr;
};

TEST_F(Jni, JavaReceivesWhatTheScriptedHostRecords) {
    auto& m = MakeStarted();
    EXPECT_EQ(java.TakeRecord(), (std::vector<std::string>{"activity.getGGtype()", "showBanner()"}));
    for (const AdCallCase& c : AdCallCases()) {
        SCOPED_TRACE(c.name);
        // Clearing the counter keeps one case from changing which calls the next one makes.
        m.insertTimeCount = 0;
        c.run(m);
        EXPECT_EQ(java.TakeRecord(), c.calls);
    }
    EXPECT_EQ(log.sink().ErrorCount(), 0);
}

TEST_F(Jni, ActivityAnswersTheModeAndLanguage) {
    // This replaces the values from SetUp and must precede MakeStarted, because the manager reads
    // the mode while starting.
    java.Reset(2, 1);
    EXPECT_EQ(MakeStarted(gnhw::CN).ggtype, 2);
    EXPECT_EQ(bridge->CallActivityInt("getLanguageType"), 1);
    EXPECT_THROW(bridge->CallActivityInt("noSuchQuery"), pe::HostCallError);
}

TEST_F(Jni, ReportsFromJavaArriveOnTheMainThreadBetweenFrames) {
    for (bool fromThread : {false, true}) {
        SCOPED_TRACE(fromThread ? "Java thread" : "calling thread");
        java.Reset(1, 2);
        pe::Engine local;
        local.SetHost(std::make_unique<host::JniHost>(Vm()));
        auto* m = pe::CreateADManager({.Locale_area = gnhw::CN})->GetComponent<ADManager>();
        local.Frame(1.0 / 60);
        java.Answer("showVideo", "onVideoShow", nullptr, fromThread);
        java.Answer("showVideo", "onVideoComplete", nullptr, fromThread);
        std::vector<std::thread::id> rewardThreads;
        m->showVideo([&] { rewardThreads.push_back(std::this_thread::get_id()); }, nullptr);
        // Without the join, the check below could pass merely because the Java thread had not
        // reported yet.
        java.JoinThreads();
        EXPECT_TRUE(rewardThreads.empty());  // queued, not run inside the call
        local.Frame(1.0 / 60);
        // Two reports were delivered in that frame, but only the completed video pays, and it pays
        // once.
        ASSERT_EQ(rewardThreads.size(), 1u);
        EXPECT_EQ(rewardThreads[0], std::this_thread::get_id());
        auto record = java.TakeRecord();
        EXPECT_EQ(record.back(), "androidToast(String:成功获得奖励)");
        EXPECT_EQ(record[record.size() - 2], "androidToast(String:观看完整视频可获得奖励)");
    }
}

TEST_F(Jni, ReportTextsCrossIntactAndUnfitReportsAreIgnored) {
    auto& m = MakeStarted();
    std::vector<std::optional<std::string>> data;
    m.showNativeImage([&](const std::optional<std::string>& d) { data.push_back(d); });
    int rewards = 0;
    m.showVideo([&] { ++rewards; }, nullptr);
    const char* text = "{\"title\":\"进化 🦠\",\"url\":\"https://example.com/a?b=1&c=2\"}";
    java.ReportFromThread("ADManager", "onRetrurnBtnStr", text);
    java.ReportFromThread("ADManager", "onRetrurnBtnStr", nullptr);
    // A video is pending, so this report would pay its reward if the text did not make it unfit;
    // `rewards` staying 0 proves it was dropped.
    java.ReportFromThread("ADManager", "onVideoComplete", "unexpected");
    java.ReportFromThread("Nobody", "onVideoComplete", nullptr);
    java.ReportFromThread("ADManager", "whatever", nullptr);
    engine.Frame(1.0 / 60);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0], std::optional<std::string>(text));
    EXPECT_EQ(data[1], std::nullopt);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(log.Contains("takes no text"));
    EXPECT_TRUE(log.Contains("missing object \"Nobody\""));
    EXPECT_TRUE(log.Contains("whatever has no receiver"));
}

TEST_F(Jni, NativeAdvertAndGameCentreAnsweredFromJava) {
    MakeStarted();
    // The reply is a list of key,value pairs split by semicolons. Only clickBnText has a value
    // here, and it ends up as the advert's button text.
    java.Answer("showNativeImage_selfId", "onRetrurnBtnStr", "clickBnText,立即试玩;logo,;img,;icon,", true);
    java.Answer("enterLumoGameCenter", "enterLumoGameCenterSucccess", nullptr, true);
    pe::Object* canvas = pe::ui::CreateCanvas("Canvas");
    pe::Native_Selfad* ad = pe::content::BuildNativeAdPanel(canvas, "JavaAd", {.posid = "java_slot"});
    java.JoinThreads();
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(ad->bg->gameObject()->activeSelf());
    EXPECT_EQ(ad->adtext->text, "立即试玩");
    ad->onAdClick();

    pe::Object* holder = pe::Object::Create("Lumo");
    // The holder stays inactive until its three objects are assigned, so LumoScript has them by
    // the time it becomes active.
    holder->SetActive(false);
    auto* lumo = holder->AddComponent<pe::LumoScript>();
    lumo->btn1 = pe::Object::Create("Entry");
    lumo->btn2 = pe::Object::Create("Enter");
    lumo->gamecenterLayer = pe::Object::Create("Layer");
    holder->SetActive(true);
    engine.Frame(1.0 / 60);
    lumo->open();
    java.JoinThreads();
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(lumo->btn1->activeSelf());
    auto record = java.TakeRecord();
    EXPECT_EQ(record.back(), "androidToast(String:恭喜获得奖励)");
    EXPECT_NE(std::find(record.begin(), record.end(), "showNativeImage_selfId(String:java_slot)"),
              record.end());
    EXPECT_NE(std::find(record.begin(), record.end(), "nativeImageBtnClicked_self()"), record.end());
    EXPECT_EQ(log.sink().ErrorCount(), 0);
}

// The same kinds of failure surface at two levels: through ADManager they end as log lines, while
// direct calls on the bridge throw HostCallError.
TEST_F(Jni, FailuresBecomeLogLinesNotCrashes) {
    java.Fail("showInsert");
    auto& m = MakeStarted();
    m.showInsertB();
    EXPECT_TRUE(log.Contains("host refused showInsert"));
    m.calssl = "com.game.common.Missing";
    m.more();
    EXPECT_TRUE(log.Contains("no Java class com.game.common.Missing"));
    m.calssl = ADManager::kDefaultClass;
    EXPECT_THROW(bridge->CallStatic(m.calssl, "showNative", {std::string("not an int")}), pe::HostCallError);
    EXPECT_THROW(bridge->CallStatic(m.calssl, "noSuchMethod", {}), pe::HostCallError);
    // A Java exception left pending by the failures above would disturb this call, so its arrival
    // in the record shows they were cleared.
    m.more();  // the VM is still usable
    EXPECT_EQ(java.TakeRecord().back(), "more()");
}

// With no activity to ask, the mode falls back to 0 and showVideo pays the reward inside the call,
// with no frame needed to deliver it.
TEST_F(Jni, MissingActivityMeansNoAdverts) {
    java.ClearActivity();
    auto& m = MakeStarted(gnhw::EN);
    EXPECT_EQ(m.ggtype, 0);
    EXPECT_TRUE(log.Contains("no current activity"));
    int rewards = 0;
    m.showVideo([&] { ++rewards; }, nullptr);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace adtest
#endif  // PRIMORDIAL_HAS_JNI
