/*
 * Records calls in a vector in the order Add is made; later calls fill in or read back an entry by
 * the position Add returned. When keeping is off, Add stores nothing and answers size_t(-1), which
 * is past any position, so SetResult, SetHooked and AppendDetail then do nothing.
 */
#include "host/unidrv/UnidrvCallLog.h"

size_t UnidrvCallLog::Add(UnidrvCaller caller, ULONG index, const std::string& name, const std::string& detail,
                          const std::vector<ULONG_PTR>& args)
{
    if (!keeping_)
        return static_cast<size_t>(-1);
    UnidrvCall call;
    call.caller = caller;
    call.index = index;
    call.name = name;
    call.detail = detail;
    call.args = args;
    calls_.push_back(call);
    return calls_.size() - 1;
}

void UnidrvCallLog::SetResult(size_t entry, LONG_PTR result)
{
    if (entry < calls_.size())
        calls_[entry].result = result;
}

void UnidrvCallLog::SetHooked(size_t entry, bool hooked)
{
    if (entry < calls_.size())
        calls_[entry].hooked = hooked;
}

void UnidrvCallLog::AppendDetail(size_t entry, const std::string& text)
{
    if (entry >= calls_.size())
        return;
    std::string& detail = calls_[entry].detail;
    // A space separates the new text only when detail already holds some, so an empty detail takes
    // it bare.
    detail += detail.empty() ? text : " " + text;
}

std::vector<std::string> UnidrvCallLog::Describe(UnidrvCaller caller) const
{
    std::vector<std::string> lines;
    for (const UnidrvCall& call : calls_) {
        if (call.caller == caller)
            lines.push_back(call.detail.empty() ? call.name : call.name + " " + call.detail);
    }
    return lines;
}

std::vector<UnidrvCall> UnidrvCallLog::Find(UnidrvCaller caller, ULONG index) const
{
    std::vector<UnidrvCall> found;
    for (const UnidrvCall& call : calls_) {
        if (call.caller == caller && call.index == index)
            found.push_back(call);
    }
    return found;
}
