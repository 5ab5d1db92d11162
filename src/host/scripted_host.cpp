/*
 * Plays the host's part from tables of set answers, failing methods and prepared reports. A call
 * or query is first logged, then checked for a scripted failure, then answered, so failed ones
 * appear in the log as well. One mutex guards the log and the tables.
 */
#include "host/scripted_host.h"

namespace host {

ScriptedHost::ScriptedHost(ScriptedHostSettings settings) {
    answers_["getGGtype"] = settings.ggtype;
    answers_["getLanguageType"] = settings.languageType;
    if (settings.nativeImageData) AnswerNativeImage(*settings.nativeImageData);
}

void ScriptedHost::CallStatic(const std::string& className, const std::string& method,
                              const std::vector<pe::HostArg>& args) {
    // The reports are copied under the lock and pushed after it is released, so the queue is never
    // entered while mutex_ is held.
    std::vector<pe::HostReport> answer;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({HostCall::Kind::Static, className, method, args});
        if (failing_.count(method)) throw pe::HostCallError("scripted failure of " + method);
        if (auto it = scripted_.find(method); it != scripted_.end()) answer = it->second;
    }
    for (auto& r : answer) reports().Push(r);
}

int32_t ScriptedHost::CallActivityInt(const std::string& method) {
    std::lock_guard lock(mutex_);
    calls_.push_back({HostCall::Kind::Activity, "", method, {}});
    if (failing_.count(method)) throw pe::HostCallError("scripted failure of " + method);
    auto it = answers_.find(method);
    // A query with no set answer fails just as a scripted failure does, rather than returning a
    // default.
    if (it == answers_.end()) throw pe::HostCallError("the activity has no method " + method);
    return it->second;
}

void ScriptedHost::SetActivityAnswer(const std::string& method, int32_t value) {
    std::lock_guard lock(mutex_);
    answers_[method] = value;
}

void ScriptedHost::FailMethod(const std::string& method) {
    std::lock_guard lock(mutex_);
    failing_.insert(method);
}

void ScriptedHost::Report(const std::string& object, const std::string& method,
                          std::optional<std::string> argument) {
    reports().Push({object, method, std::move(argument)});
}

void ScriptedHost::AnswerWith(const std::string& method, std::vector<pe::HostReport> reports) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier answer for the method; an empty list means the call is logged and
    // nothing is pushed.
    scripted_[method] = std::move(reports);
}

void ScriptedHost::AnswerNativeImage(const std::string& data) {
    const std::vector<pe::HostReport> answer = {{"ADManager", "onRetrurnBtnStr", data}};
    AnswerWith("showNativeImage_self", answer);
    AnswerWith("showNativeImage_selfId", answer);
}

std::vector<HostCall> ScriptedHost::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> ScriptedHost::Described() const {
    std::vector<std::string> out;
    // calls() locks and returns a copy. Taking mutex_ here as well would lock it twice on one
    // thread, which std::mutex does not allow.
    for (auto& c : calls()) out.push_back(Describe(c));
    return out;
}

int ScriptedHost::CountCalls(const std::string& method) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& c : calls_)
        if (c.kind == HostCall::Kind::Static && c.method == method) ++n;
    return n;
}

void ScriptedHost::ClearCalls() {
    std::lock_guard lock(mutex_);
    // Set answers, failures and prepared reports stay in force.
    calls_.clear();
}

}  // namespace host
