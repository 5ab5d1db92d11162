// A host call as a host records it, and its one-line text form, shared by the
// scripted host and the tests that compare hosts.
#pragma once
#include <string>
#include <vector>

#include "engine/host/bridge.h"

namespace host {

/// One call the game made to its host.
struct HostCall {
    enum class Kind { Static, Activity };
    Kind kind = Kind::Static;
    std::string className;  ///< Static calls: the Java class ("" for activity queries).
    std::string method;
    std::vector<pe::HostArg> args;
    bool operator==(const HostCall&) const = default;
};

/// "method(String:text,int:3)" for static calls, "activity.method()" for activity queries.
std::string Describe(const HostCall& call);
/// The JNI signature of a void static method taking these arguments: "(Ljava/lang/String;I)V".
std::string JniSignature(const std::vector<pe::HostArg>& args);

}  // namespace host
