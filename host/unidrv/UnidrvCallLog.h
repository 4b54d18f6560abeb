#pragma once
// The call log of the Unidrv stand-in, in the order things happened: the
// host's steps with the plug-in (loading, its COM methods, teardown), every
// DDI call GDI makes and where it was routed, every call that reaches
// Unidrv's own DDI functions, and the plug-in's use of the driver services.
// Entries are added while a call is made and completed with its result when
// it returns, so nested calls (a hook calling Unidrv) appear inside-out in
// the order they began.
#include <string>
#include <vector>

#include "winplat/types.h"

enum class UnidrvCaller {
    Host,      // a step of the host: loading, a COM method, teardown
    Gdi,       // GDI calls a DDI entry of the driver: the plug-in's hook or Unidrv's own
    Unidrv,    // Unidrv's own DDI function ran
    Services,  // the plug-in called the driver services
};

// The index of entries that are not DDI calls.
constexpr ULONG kUnidrvNoIndex = 0xFFFFFFFFu;

struct UnidrvCall {
    UnidrvCaller caller = UnidrvCaller::Host;
    ULONG index = kUnidrvNoIndex;  // the DDI index of Gdi and Unidrv entries
    std::string name;              // "DrvBitBlt", "EnablePDEV", "LoadLibraryW", ...
    std::string detail;            // the arguments that matter, as text
    std::vector<ULONG_PTR> args;   // Gdi and Unidrv entries: every argument as passed
    LONG_PTR result = 0;           // BOOL, ULONG, pointer or HRESULT, as returned
    bool hooked = false;           // Gdi entries: routed to the plug-in's hook
};

class UnidrvCallLog
{
public:
    // Adds an entry and returns its position, for SetResult.
    size_t Add(UnidrvCaller caller, ULONG index, const std::string& name, const std::string& detail,
               const std::vector<ULONG_PTR>& args = {});
    void SetResult(size_t entry, LONG_PTR result);
    void SetHooked(size_t entry, bool hooked);
    // Adds what became known when the call returned (an origin, a result).
    void AppendDetail(size_t entry, const std::string& text);

    // A log that does not keep drops every entry (Add answers an entry the
    // other calls ignore), so that a long job's memory does not grow with
    // its calls; a log keeps from the start.
    void SetKeeping(bool keeping) { keeping_ = keeping; }
    bool IsKeeping() const { return keeping_; }

    const std::vector<UnidrvCall>& GetCalls() const { return calls_; }
    void Clear() { calls_.clear(); }

    // "name" or "name detail" of every entry of one caller, in order.
    std::vector<std::string> Describe(UnidrvCaller caller) const;
    // The entries of one caller and DDI index, in order.
    std::vector<UnidrvCall> Find(UnidrvCaller caller, ULONG index) const;

private:
    std::vector<UnidrvCall> calls_;
    bool keeping_ = true;
};
