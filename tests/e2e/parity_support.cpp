// The parity tests' job printing and the two rasters of its first page.
#include "parity_support.h"

#include <fstream>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintPaper.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvHost.h"
#include "tests/pdf/pdf_support.h"
#include "winplat/gdi_font.h"
#include "winplat/registry.h"

namespace paritytest {

// Reads a binary P6 header with stream extraction; width and height are stored in raster even when
// the read fails.
bool ReadPpm(const std::string& path, Raster* raster)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(file >> magic >> raster->width >> raster->height >> maxval) || magic != "P6" || maxval != 255)
        return false;
    // Consumes the single whitespace byte that separates maxval from the pixel data.
    file.get();
    raster->rgb.resize(static_cast<size_t>(raster->width) * raster->height * 3);
    file.read(reinterpret_cast<char*>(raster->rgb.data()), static_cast<std::streamsize>(raster->rgb.size()));
    // True only when the whole width*height*3 bytes of pixel data were read.
    return file.gcount() == static_cast<std::streamsize>(raster->rgb.size());
}

Raster FromBands(const std::vector<BYTE>& pixels, LONG width, LONG height, LONG stride)
{
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            // Band rows are stride bytes apart, which may be more than width*3; pixels are BGR and
            // are repacked as tightly packed RGB.
            const BYTE* p = &pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            unsigned char* q = &raster.rgb[(static_cast<size_t>(y) * width + x) * 3];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    }
    return raster;
}

namespace {

constexpr const WCHAR* kSettingsKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

template <typename Value>
void ReadSetting(const WCHAR* name, Value* value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    DWORD size = 0;
    // First call only asks for the size; the second reads the data. If the key cannot be opened,
    // value is left as it was.
    if (RegQueryValueExW(key, name, nullptr, &value->type, nullptr, &size) == ERROR_SUCCESS) {
        value->bytes.assign(size, 0);
        // present is set only by the second read, and bytes is trimmed to the size it returned.
        value->present = RegQueryValueExW(key, name, nullptr, &value->type, value->bytes.data(), &size) ==
                         ERROR_SUCCESS;
        value->bytes.resize(size);
    }
    RegCloseKey(key);
}

template <typename Value>
void RestoreSetting(const WCHAR* name, const Value& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    // A value that was absent when read is deleted, so the key ends as it was found.
    if (value.present)
        RegSetValueExW(key, name, 0, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size()));
    else
        RegDeleteValueW(key, name);
    RegCloseKey(key);
}

}  // namespace

JobFontsLoaded::JobFontsLoaded(const std::vector<std::string>& fonts)
{
    for (const std::string& font : fonts) {
        // The path is stored before the add is checked, so the destructor also tries to remove a
        // font whose add failed.
        loaded_.push_back(PrintWindowsPath(font));
        // FR_PRIVATE keeps the fonts to this process.
        EXPECT_NE(AddFontResourceExW(loaded_.back().c_str(), FR_PRIVATE, nullptr), 0) << font;
    }
}

JobFontsLoaded::~JobFontsLoaded()
{
    for (const std::u16string& path : loaded_)
        RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr);
}

PrintSettingsKept::PrintSettingsKept()
{
    // Snapshots both values at construction; the destructor writes them back or deletes them.
    ReadSetting(u"PaperSize", &paperSize_);
    ReadSetting(u"flags", &flags_);
}

PrintSettingsKept::~PrintSettingsKept()
{
    RestoreSetting(u"PaperSize", paperSize_);
    RestoreSetting(u"flags", flags_);
}

// Same weights and 160 threshold as pagemeasure::IsInk.
bool IsInk(const unsigned char* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000 < 160; }

InkFigures FarInk(const Raster& page, const Raster& other, int reach)
{
    InkFigures figures;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (!IsInk(page.At(x, y)))
                continue;
            ++figures.ink;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy) {
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Neighbours outside the other raster count as not near; the scan stops at the
                    // first ink it finds.
                    near = nx >= 0 && ny >= 0 && nx < other.width && ny < other.height && IsInk(other.At(nx, ny));
                }
            }
            figures.far += !near;
        }
    }
    return figures;
}

void PrintAndRender(const std::string& name, const std::string& folder, const std::string& environment,
                    JobPages* pages)
{
    const std::string jobPath = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + name + ".json";
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ReadPrintJobFile(jobPath, &job, &error)) << error;
    // The first page's paper and program are used below, so an empty job stops here.
    ASSERT_FALSE(job.pages.empty());
    pages->documentName = job.documentName;

    // The vector PDF through the plug-in, on the job's first paper.
    pdftest::RegisterHostZlib();
    PrintRunOptions options;
    options.setOutput = true;
    options.output = folder + "/" + name + ".pdf";
    options.setPaper = true;
    options.paperSize = static_cast<DWORD>(job.pages[0].paperId);
    PrintResult printed = PlayPrintJob(job, options);
    ASSERT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
    pages->pdfPath = PrintHostPath(printed.path);
    pdftest::ExpectQpdfClean(pages->pdfPath);

    const std::string prefix = folder + "/" + name;
    // environment, when given, is put before the command, for example to set variables for
    // pdftoppm.
    pdftest::ToolRun render = pdftest::RunCommand(environment + (environment.empty() ? "" : " ") +
                                                  "pdftoppm -r 288 -aa no -aaVector no -f 1 -l 1 '" +
                                                  pages->pdfPath + "' '" + prefix + "'");
    ASSERT_EQ(render.exitCode, 0) << render.err;
    // Without -singlefile, pdftoppm names page 1 prefix-1.ppm.
    ASSERT_TRUE(ReadPpm(prefix + "-1.ppm", &pages->pdf));

    // The host's own raster of the same page, bands kept. The bands draw
    // the job's own fonts too, loaded as the job loads them.
    JobFontsLoaded fonts(job.fonts);
    ASSERT_TRUE(fonts.Loaded());
    UnidrvHostOptions hostOptions;
    hostOptions.moduleName = u"vellum_test_plugin";
    hostOptions.paper = GetPrintPaper(job.pages[0].paperId);
    // Uses the same band height as the print options, so both rasters come from the same banding.
    hostOptions.bandHeight = options.bandHeight;
    UnidrvHost host;
    ASSERT_TRUE(SUCCEEDED(host.Load(hostOptions))) << host.GetErrorText();
    ASSERT_TRUE(SUCCEEDED(host.PrintPage(job.pages[0].program))) << host.GetErrorText();
    std::vector<BYTE> pixels;
    LONG width = 0, height = 0, stride = 0;
    ASSERT_TRUE(host.GetBandStore().AssemblePage(&pixels, &width, &height, &stride));
    pages->bands = FromBands(pixels, width, height, stride);
}

}  // namespace paritytest
