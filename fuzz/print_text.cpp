// Whole jobs through the print host and the rendering plug-in, for their
// text: each input is a job file's text, and after its first NUL byte (when
// it has one) the bytes of a font file, which the job may load as
// "fuzz.ttf" ("fonts": ["fuzz.ttf"]). A job that reads is printed into a
// PDF, band by band through every hook, and the file is removed again.
// Nothing is checked beyond the sanitizers: what a job prints, or why it
// fails, is the tests' business.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "winplat/loader.h"

namespace {

// The folder of the job and its font, and the platform's root inside it;
// made once for the process.
const std::string& Folder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/vellum-fuzz-text-XXXXXX";
        const std::string made = mkdtemp(name) ? name : "/tmp";
        const std::string root = made + "/root";
        mkdir(root.c_str(), 0700);
        setenv("WINPLAT_ROOT", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (root + "/Documents").c_str(), 1);
        // The plug-in stays mapped from job to job: libFuzzer keeps reading
        // the coverage counters of every module it saw, so an instrumented
        // module must never be unmapped. It is found beside the platform
        // library, as the loader finds it.
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&LoadLibraryW), &info) && info.dli_fname) {
            std::string plugin = info.dli_fname;
            plugin = plugin.substr(0, plugin.rfind('/') + 1) + "libvellumdrv.so";
            dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        }
        return made;
    }();
    return folder;
}

// Jobs the fuzzer makes larger than this are read, not printed: a page of
// text costs its bands, and the fuzzer should try many.
constexpr size_t kMostPages = 2;
constexpr size_t kMostOps = 16;

}  // namespace

// fontconfig keeps what it finds in memory the leak checker does not scan
// (its mapped caches) while a job runs, and frees it at exit: not a leak of
// this system's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = Folder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t nul = bytes.find('\0');
    const std::string text = bytes.substr(0, nul);
    const std::string font = folder + "/fuzz.ttf";
    if (nul != std::string::npos) {
        std::ofstream file(font, std::ios::binary | std::ios::trunc);
        file.write(bytes.data() + nul + 1, std::streamsize(size - nul - 1));
    } else {
        std::remove(font.c_str());
    }
    PrintJob job;
    std::string error;
    if (!ParsePrintJob(text, folder + "/fuzz.json", &job, &error) || job.pages.size() > kMostPages)
        return 0;
    for (const PrintJobPage& page : job.pages) {
        if (page.program.GetOps().size() > kMostOps)
            return 0;
    }
    PrintRunOptions options;
    options.setOutput = true;
    options.output = folder + "/fuzz.pdf";
    options.uiModuleName = nullptr;
    PlayPrintJob(job, options);
    std::remove(options.output.c_str());
    return 0;
}
