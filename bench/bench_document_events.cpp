// The UI plug-in's document events per second (STARTDOCPRE, STARTDOCPOST,
// ENDDOCPOST of one document), with prompt 0 and with the save-as dialog,
// beside the same registry calls issued directly in the same run: the
// events should cost at most 1.5 times their registry calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "foundation/LUserSettings.h"
#include "ui_plugin/OemDocumentEvent.h"
#include "winplat/dialogs.h"
#include "winplat/registry.h"
#include "winplat/winspool.h"

namespace {

// The settings key under HKEY_CURRENT_USER that SetPrompt writes and RunRegistryCalls opens
// directly.
constexpr const char16_t* kKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

// Made once per process through TheSetup. It points the platform root at a fresh temporary folder
// only when WINPLAT_ROOT is unset, adds and opens the fake printer whose handle the event runs
// pass, answers the save-file dialog with OK, and stores the two file names the events read.
struct Setup {
    HANDLE printer = nullptr;
    Setup()
    {
        char folder[] = "/tmp/bench-events-XXXXXX";
        // When mkdtemp fails, the platform root is left as it was.
        if (!std::getenv("WINPLAT_ROOT") && mkdtemp(folder))
            setenv("WINPLAT_ROOT", folder, 1);
        winplat::AddFakePrinter(u"Vellum");
        OpenPrinterW(const_cast<LPWSTR>(u"Vellum"), &printer, nullptr);
        winplat::DialogAnswer enter;
        enter.ok = true;
        winplat::SetDefaultDialogAnswer(winplat::DialogKind::SaveFile, enter);
        LUserSettings::WriteString(u"Settings", u"FileName", u"C:\\out\\bench.pdf");
        LUserSettings::WriteString(u"Settings", u"PrintDefaultFileName", u"C:\\out\\default.pdf");
    }
};

// The function-local static builds the setup on first use, by whichever benchmark runs first, and
// every later call shares its printer handle.
Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

// Writes prompt as a 4-byte REG_DWORD. These benchmarks use 0 and 1 only, and RunRegistryCalls
// maps its bool to them.
void SetPrompt(DWORD prompt)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, u"prompt", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&prompt), 4);
    RegCloseKey(key);
}

// Each iteration is one document: STARTDOCPRE with the document's info, STARTDOCPOST with the job
// id, and ENDDOCPOST with no input. Items per second therefore count documents.
void RunEvents(benchmark::State& state, DWORD prompt)
{
    Setup& setup = TheSetup();
    SetPrompt(prompt);
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = u"Microsoft Word - Report.docx";
    // STARTDOCPRE receives the address of a DOCINFOW pointer, so its input size is the pointer's
    // size, not the structure's.
    DOCINFOW* pointer = &info;
    DWORD job = 1;
    for (auto _ : state) {
        INT result = 0;
        OemDocumentEvent(setup.printer, nullptr, DOCUMENTEVENT_STARTDOCPRE, sizeof pointer, &pointer, 0, nullptr,
                         &result);
        OemDocumentEvent(setup.printer, nullptr, DOCUMENTEVENT_STARTDOCPOST, sizeof job, &job, 0, nullptr, &result);
        OemDocumentEvent(setup.printer, nullptr, DOCUMENTEVENT_ENDDOCPOST, 0, nullptr, 0, nullptr, &result);
        // Takes what the dialog recorded during this document before the next iteration.
        winplat::TakeDialogRecord();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}

// The registry calls the events make, without the events.
void RunRegistryCalls(benchmark::State& state, bool dialog)
{
    // Called only for its side effects, so this run has the same root, dialog answer and stored
    // file names as RunEvents even when it runs alone.
    TheSetup();
    SetPrompt(dialog ? 1 : 0);
    for (auto _ : state) {
        WCHAR text[260];
        // size starts at 4, a DWORD's width. RegQueryValueExW can change it, so it is set again
        // before the Cancel query.
        DWORD value = 0, type = 0, size = 4;
        // STARTDOCPRE
        LUserSettings::WriteBool(u"Settings", u"LayoutLock", true);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegSetValueExW(key, u"Cancel", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
        LUserSettings::WriteString(u"Settings", u"DeleteFile", u"");
        RegQueryValueExW(key, u"prompt", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        // The calls made with prompt 1: read the default name, store the chosen path, clear Cancel
        // again and write Tcf.
        if (dialog) {
            LUserSettings::GetStringOrEmpty(u"Settings", u"PrintDefaultFileName", text);
            const char16_t path[] = u"C:\\out\\Report.pdf";
            // sizeof path is in bytes and includes the terminating null char16_t.
            RegSetValueExW(key, u"FileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
            value = 0;
            RegSetValueExW(key, u"Cancel", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
            LUserSettings::WriteInt(u"Settings", u"Tcf", 0);
        } else {
            LUserSettings::GetStringOrEmpty(u"Settings", u"FileName", text);
        }
        RegCloseKey(key);
        // STARTDOCPOST
        RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key);
        size = 4;
        RegQueryValueExW(key, u"Cancel", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        DWORD job = 1;
        RegSetValueExW(key, u"JobID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&job), 4);
        RegCloseKey(key);
        // ENDDOCPOST
        LUserSettings::ReadString(u"Settings", u"DeleteFile", u"", text);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}

// Events and their bare registry calls are paired at prompt 0 and with the dialog, so each ratio
// comes from one run.
void BM_EventsPromptZero(benchmark::State& state) { RunEvents(state, 0); }
void BM_RegistryCallsPromptZero(benchmark::State& state) { RunRegistryCalls(state, false); }
void BM_EventsWithDialog(benchmark::State& state) { RunEvents(state, 1); }
void BM_RegistryCallsWithDialog(benchmark::State& state) { RunRegistryCalls(state, true); }

BENCHMARK(BM_EventsPromptZero);
BENCHMARK(BM_RegistryCallsPromptZero);
BENCHMARK(BM_EventsWithDialog);
BENCHMARK(BM_RegistryCallsWithDialog);

}  // namespace
