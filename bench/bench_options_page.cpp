// The options page per second: INIT, OK (APPLYNOW) and DESTROY of one page
// on its OEM heap, beside the same registry calls issued directly in the
// same run; the page should cost at most 1.5 times its registry calls.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ui_plugin/OemOptionsPage.h"
#include "ui_plugin/OemUIModule.h"
#include "ui_plugin/OemUIResources.h"
#include "winplat/compstui_sheet.h"
#include "winplat/heap.h"
#include "winplat/registry.h"
#include "winplat/resources.h"

namespace {

// Both benchmarks read and write under this key in HKEY_CURRENT_USER, and Setup seeds it before
// either one runs.
constexpr const char16_t* kKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";
constexpr char16_t kName[] = u"C:\\Out\\bench.pdf";

// Creates or opens the key with full access, sets one value, and closes the key. If the key cannot
// be created it returns without writing, and the result of RegSetValueExW is not checked.
void WriteValue(const char16_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// Each benchmark holds its own static Setup, so this runs once for each benchmark that runs. On
// the second run WINPLAT_ROOT is already set, so no new folder is made and the same three values
// are written again.
struct Setup {
    Setup()
    {
        char folder[] = "/tmp/bench-options-XXXXXX";
        if (!std::getenv("WINPLAT_ROOT") && mkdtemp(folder))
            setenv("WINPLAT_ROOT", folder, 1);
        HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x7A500000));
        winplat::RegisterModuleResources(instance, OemUIGetResources());
        OemUIModule::SetInstance(instance);
        // sizeof kName counts the terminator: 16 characters plus one, times 2 bytes, gives 34
        // bytes.
        WriteValue(u"PrintDefaultFileName", REG_SZ, kName, sizeof kName);
        // 26 bytes are the 12 UTF-16 characters plus the terminator (13 × 2).
        WriteValue(u"flags", REG_SZ, u"000000000001", 26);
        DWORD paper = 6;
        WriteValue(u"PaperSize", REG_DWORD, &paper, 4);
    }
};

void BM_OptionsPage(benchmark::State& state)
{
    static Setup setup;
    // Every iteration makes a fresh heap and sheet, so nothing carries over between iterations.
    // The order is INIT, then OK through the handle INIT left in info.Result, then DESTROY, and
    // the results are taken before the sheet and heap are freed.
    for (auto _ : state) {
        HANDLE heap = HeapCreate(0, 0, 0);
        HANDLE sheet = winplat::CreateComPropSheet();
        OEMUIPSPARAM ps{};
        ps.cbSize = sizeof ps;
        ps.hOEMHeap = heap;
        PROPSHEETUI_INFO info{};
        info.cbSize = sizeof info;
        info.Version = PROPSHEETUI_INFO_VERSION;
        info.Reason = PROPSHEETUI_REASON_INIT;
        info.hComPropSheet = sheet;
        info.pfnComPropSheet = winplat::ComPropSheetFunction;
        info.lParamInit = reinterpret_cast<LPARAM>(&ps);
        AddOptionsPage(&info, 0);
        winplat::ApplyComPropPage(reinterpret_cast<HANDLE>(info.Result));
        info.Reason = PROPSHEETUI_REASON_DESTROY;
        AddOptionsPage(&info, 0);
        winplat::TakeComPropSheetResults(sheet);
        winplat::DestroyComPropSheet(sheet);
        HeapDestroy(heap);
    }
    // With one item per iteration, items per second is pages per second, which can be compared
    // directly with BM_RegistryCalls.
    state.SetItemsProcessed(state.iterations());
}

// What INIT reads and OK writes, without the page.
void BM_RegistryCalls(benchmark::State& state)
{
    static Setup setup;
    for (auto _ : state) {
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key);
        WCHAR text[261];
        // 520 bytes hold 260 UTF-16 characters, one fewer than the buffer. size is reset before
        // each query because each call overwrites it with the byte count it read.
        DWORD size = 520;
        RegQueryValueExW(key, u"PrintDefaultFileName", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        size = 520;
        RegQueryValueExW(key, u"flags", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        DWORD paper = 0;
        size = 4;
        RegQueryValueExW(key, u"PaperSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&paper), &size);
        RegCloseKey(key);
        // OK re-reads the name, then writes the four values.
        RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key);
        size = 520;
        RegQueryValueExW(key, u"PrintDefaultFileName", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        WriteValue(u"PrintDefaultFileName", REG_SZ, kName, sizeof kName);
        WriteValue(u"FileName", REG_SZ, kName, sizeof kName);
        WriteValue(u"flags", REG_SZ, u"000000000001", 26);
        // paper holds whatever the query above read, or 0 if that query failed.
        WriteValue(u"PaperSize", REG_DWORD, &paper, 4);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_OptionsPage);
BENCHMARK(BM_RegistryCalls);

}  // namespace
