// The scripted host: records every call the game makes (class, method and typed
// arguments) and every activity query, answers the queries with set values, and
// sends the reports a test or scenario asks for, at once or as the answer to a call.
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/host/bridge.h"
#include "host/host_call.h"

namespace host {

struct ScriptedHostSettings {
    int32_t ggtype = 1;        ///< Answer to "getGGtype".
    int32_t languageType = 2;  ///< Answer to "getLanguageType".
    /// When set, "showNativeImage_self" and "showNativeImage_selfId" are answered
    /// with onRetrurnBtnStr carrying these advert data.
    std::optional<std::string> nativeImageData;
};

class ScriptedHost : public pe::HostBridge {
  public:
    explicit ScriptedHost(ScriptedHostSettings settings = {});

    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<pe::HostArg>& args) override;
    int32_t CallActivityInt(const std::string& method) override;

    /// Answers an activity query with `value` from now on.
    void SetActivityAnswer(const std::string& method, int32_t value);
    /// Makes calls and queries of `method` fail (HostCallError) from now on.
    void FailMethod(const std::string& method);
    /// Queues a report as if the host sent it now.
    void Report(const std::string& object, const std::string& method,
                std::optional<std::string> argument = {});
    /// Each later call of `method` is answered by queueing these reports.
    void AnswerWith(const std::string& method, std::vector<pe::HostReport> reports);
    /// Native image requests are answered with these advert data from now on.
    void AnswerNativeImage(const std::string& data);

    /// Every call and query so far, in order.
    std::vector<HostCall> calls() const;
    /// The calls in their text form (see Describe).
    std::vector<std::string> Described() const;
    /// Number of static calls of `method`.
    int CountCalls(const std::string& method) const;
    void ClearCalls();

  private:
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
    std::map<std::string, int32_t> answers_;
    std::set<std::string> failing_;
    std::map<std::string, std::vector<pe::HostReport>> scripted_;
};

}  // namespace host
