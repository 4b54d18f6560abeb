// Printer driver data, kept under the printer's key of the machine hive as
// the spooler keeps it.
#include "spooler_printers.h"
#include "winplat/errors.h"
#include "winplat/registry.h"
#include "winplat/winspool.h"

namespace {

// Builds the printer's PrinterDriverData key path, relative to HKEY_LOCAL_MACHINE, from the name
// PrinterOfHandle gave.
std::u16string DriverDataKey(const std::u16string& printer)
{
    return u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + printer + u"\\PrinterDriverData";
}

}  // namespace

DWORD SetPrinterDataW(HANDLE printer, LPWSTR name, DWORD type, LPBYTE data, DWORD size)
{
    std::u16string printerName;
    if (!winplat::PrinterOfHandle(printer, &printerName))
        return ERROR_INVALID_HANDLE;
    // Null data is allowed only with a zero size, which stores an empty value.
    if (!name || (!data && size))
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    // The key is created when the printer has none yet, so the first write also makes the key;
    // only write access is asked for.
    DWORD status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, DriverDataKey(printerName).c_str(), 0, nullptr,
                                   REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetValueExW(key, name, 0, type, data, size);
    RegCloseKey(key);
    return status;
}

DWORD GetPrinterDataW(HANDLE printer, LPWSTR name, LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed)
{
    std::u16string printerName;
    if (!winplat::PrinterOfHandle(printer, &printerName))
        return ERROR_INVALID_HANDLE;
    if (!name || !needed)
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    // The key is opened, not created, so a printer with no data yet fails here with the registry's
    // own error and needed is left untouched.
    DWORD status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, DriverDataKey(printerName).c_str(), 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS)
        return status;
    // count goes in as the buffer size and comes back as the value's size; with a buffer too small
    // the query returns ERROR_MORE_DATA and needed tells the caller how much to pass next time.
    DWORD count = size;
    status = RegQueryValueExW(key, name, nullptr, type, data, &count);
    RegCloseKey(key);
    *needed = count;
    return status;
}
