// Scripted glyph outlines for tests: the answers a font cannot be made to
// give (failed calls, wrong sizes, malformed records).
#include "gdi_glyph_outline_script.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "winplat/testing.h"

namespace winplat {
namespace gdi {
namespace {

constexpr size_t kMaxRequests = 10000;

// Scripts are keyed by the character argument exactly as passed, whether or not GGO_GLYPH_INDEX is
// set.
struct ScriptState {
    std::mutex lock;
    std::map<UINT, test::GlyphOutlineScript> scripts;
    std::vector<test::GlyphOutlineRequest> requests;
};

ScriptState& State()
{
    static ScriptState* state = new ScriptState;  // lives to the process's end
    return *state;
}

}  // namespace

// Every call is recorded, even when no script applies. The function returns true only when it has
// answered, and leaves `answer` untouched otherwise.
bool AnswerScriptedGlyphOutline(UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                                const MAT2* transform, DWORD* answer)
{
    ScriptState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    test::GlyphOutlineRequest request = {};
    request.character = character;
    request.format = format;
    request.size = size;
    request.has_buffer = buffer != nullptr;
    request.has_transform = transform != nullptr;
    if (transform)
        request.transform = *transform;
    // Bounded: a long job in a program that never takes them stays small.
    if (state.requests.size() < kMaxRequests)
        state.requests.push_back(request);

    auto found = state.scripts.find(character);
    // Without metrics or a transform the scripted answer is skipped, and the call takes the font
    // path.
    if (found == state.scripts.end() || !metrics || !transform)
        return false;
    const test::GlyphOutlineScript& script = found->second;
    *metrics = script.metrics;
    const DWORD bytes = static_cast<DWORD>(script.records.size());
    // For a size query, size_fails gives GDI_ERROR. Otherwise a size_answer of 0 or more replaces
    // the real byte count.
    if (!buffer || size == 0) {
        *answer = script.size_fails ? GDI_ERROR
                                    : (script.size_answer >= 0 ? static_cast<DWORD>(script.size_answer) : bytes);
        return true;
    }
    if (script.fetch_fails) {
        *answer = GDI_ERROR;
        return true;
    }
    // The copy is capped at the caller's size, so a short buffer gets the first bytes of the
    // records instead of an error. A fetch_answer of 0 or more replaces the returned count.
    std::memcpy(buffer, script.records.data(), size < bytes ? size : bytes);
    *answer = script.fetch_answer >= 0 ? static_cast<DWORD>(script.fetch_answer) : bytes;
    return true;
}

}  // namespace gdi

namespace test {

void ScriptGlyphOutline(UINT character, const GlyphOutlineScript& script)
{
    gdi::ScriptState& state = gdi::State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.scripts[character] = script;
}

// Recorded requests are kept; only TakeGlyphOutlineRequests empties them.
void ClearGlyphOutlineScripts()
{
    gdi::ScriptState& state = gdi::State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.scripts.clear();
}

// The swap empties the list, so each request is handed out once and the cap on recorded requests
// counts from zero again.
std::vector<GlyphOutlineRequest> TakeGlyphOutlineRequests()
{
    gdi::ScriptState& state = gdi::State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::vector<GlyphOutlineRequest> taken;
    taken.swap(state.requests);
    return taken;
}

}  // namespace test
}  // namespace winplat
