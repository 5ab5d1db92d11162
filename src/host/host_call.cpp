/*
 * Builds both strings by walking the arguments in order, asking each whether it holds a string and
 * otherwise taking an int32_t.
 */
#include "host/host_call.h"

namespace host {

// The class name is left out, so static calls differing only in class read alike.
std::string Describe(const HostCall& call) {
    std::string out = call.kind == HostCall::Kind::Activity ? "activity." + call.method : call.method;
    out += "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) out += ",";
        if (auto* s = std::get_if<std::string>(&call.args[i]))
            out += "String:" + *s;
        else
            out += "int:" + std::to_string(std::get<int32_t>(call.args[i]));
    }
    return out + ")";
}

// JNI puts no separator between parameter types; no arguments give "()V".
std::string JniSignature(const std::vector<pe::HostArg>& args) {
    std::string sig = "(";
    for (auto& a : args) sig += std::holds_alternative<std::string>(a) ? "Ljava/lang/String;" : "I";
    return sig + ")V";
}

}  // namespace host
