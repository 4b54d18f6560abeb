// The dialog script: answers queued per dialog kind, and the record.
#include "dialogs_script.h"

#include <deque>
#include <map>
#include <mutex>

namespace winplat {
namespace {

// Each kind's answers are consumed oldest first by TakeDialogAnswer. A default is used when a
// kind's queue is empty, and each shown dialog appends to record.
struct Script {
    std::mutex lock;
    std::map<DialogKind, std::deque<DialogAnswer>> answers;
    std::map<DialogKind, DialogAnswer> defaults;
    std::vector<DialogRecord> record;
};

Script& TheScript()
{
    static Script* script = new Script;  // outlives every static destructor
    return *script;
}

// Per thread, so CommDlgExtendedError reports the calling thread's last dialog.
thread_local DWORD t_dialog_error = 0;

}  // namespace

void QueueDialogAnswer(DialogKind kind, const DialogAnswer& answer)
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> guard(script.lock);
    script.answers[kind].push_back(answer);
}

size_t CountQueuedDialogAnswers(DialogKind kind)
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> guard(script.lock);
    auto it = script.answers.find(kind);
    return it == script.answers.end() ? 0 : it->second.size();
}

std::vector<DialogRecord> TakeDialogRecord()
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> guard(script.lock);
    std::vector<DialogRecord> taken;
    // The swap empties the record, so each call returns only the dialogs shown since the previous
    // call.
    taken.swap(script.record);
    return taken;
}

void SetDefaultDialogAnswer(DialogKind kind, const DialogAnswer& answer)
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> guard(script.lock);
    script.defaults[kind] = answer;
}

void ClearDefaultDialogAnswers()
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> guard(script.lock);
    script.defaults.clear();
}

void ResetDialogScript()
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> guard(script.lock);
    // Defaults survive a reset; only ClearDefaultDialogAnswers removes them.
    script.answers.clear();
    script.record.clear();
}

bool TakeDialogAnswer(DialogKind kind, DialogAnswer* answer)
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> guard(script.lock);
    auto it = script.answers.find(kind);
    if (it == script.answers.end() || it->second.empty()) {
        auto fallback = script.defaults.find(kind);
        *answer = fallback == script.defaults.end() ? DialogAnswer::Cancel() : fallback->second;
        return false;
    }
    *answer = it->second.front();
    it->second.pop_front();
    return true;
}

void RecordDialog(const DialogRecord& record)
{
    Script& script = TheScript();
    std::lock_guard<std::mutex> guard(script.lock);
    script.record.push_back(record);
}

void SetDialogError(DWORD error) { t_dialog_error = error; }

}  // namespace winplat

DWORD CommDlgExtendedError() { return winplat::t_dialog_error; }
