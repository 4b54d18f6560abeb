#include "foundation/LRegistryCipher.h"

#include <cstring>
#include <new>

#include "foundation/LCheckedAlloc.h"
#include "foundation/LRegKey.h"
#include "foundation/LRegistry.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LTextConvert.h"

namespace {

// The pass phrase when the installation sets none.
constexpr char kDefaultPassPhrase[] = "vellumleaf";

// The enciphered text's bounds: 259 bytes of UTF-8 and a terminator.
constexpr int kPlainSize = 260;

LRegistryCipher* g_cipher = nullptr;

// The configured pass phrase in UTF-8 into phrase[260], or the default.
void ReadPassPhrase(char* phrase)
{
    WCHAR configured[kLRegTextSize];
    LRegGetString(HKEY_LOCAL_MACHINE, LRegistryCipher::kPassPhraseKey, LRegistryCipher::kPassPhraseName, u"",
                  configured);
    WideToUtf8(phrase, configured, kPlainSize);
    if (!phrase[0])
        LStrCpyNA(phrase, kDefaultPassPhrase, kPlainSize);
}

// How many of count bytes of UTF-8 to keep so that at most limit remain and
// no character is cut: a continuation byte at the cut belongs to a sequence
// that began before it, and that sequence goes too.
DWORD WholeCharacterLength(const BYTE* bytes, DWORD count, DWORD limit)
{
    if (count <= limit)
        return count;
    DWORD kept = limit;
    for (int step = 0; step < 3 && kept > 0 && (bytes[kept] & 0xC0) == 0x80; ++step)
        --kept;
    return kept;
}

}  // namespace

LRegistryCipher::LRegistryCipher()
{
    if (!CryptAcquireContextW(&provider_, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, 0) &&
        !CryptAcquireContextW(&provider_, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_NEWKEYSET)) {
        provider_ = 0;
        return;
    }
    char phrase[kPlainSize];
    ReadPassPhrase(phrase);
    HCRYPTHASH hash = 0;
    if (CryptCreateHash(provider_, CALG_MD5, 0, 0, &hash)) {
        if (!CryptHashData(hash, reinterpret_cast<const BYTE*>(phrase), static_cast<DWORD>(LStrLenA(phrase)), 0) ||
            !CryptDeriveKey(provider_, CALG_RC4, hash, CRYPT_EXPORTABLE, &key_))
            key_ = 0;
        CryptDestroyHash(hash);
    }
    // A cipher without key holds nothing.
    if (!key_) {
        CryptReleaseContext(provider_, 0);
        provider_ = 0;
    }
}

LRegistryCipher::~LRegistryCipher()
{
    if (key_)
        CryptDestroyKey(key_);
    if (provider_)
        CryptReleaseContext(provider_, 0);
}

LRegistryCipher* LRegistryCipher::Get()
{
    if (!g_cipher)
        g_cipher = new (std::nothrow) LRegistryCipher();
    return g_cipher && g_cipher->HasKey() ? g_cipher : nullptr;
}

void LRegistryCipher::ReleaseGlobal()
{
    delete g_cipher;
    g_cipher = nullptr;
}

bool LRegistryCipher::SetString(HKEY root, const WCHAR* keyPath, const WCHAR* companionName, const WCHAR* text)
{
    char plain[kPlainSize];
    WideToUtf8(plain, text, kPlainSize);
    const DWORD length = static_cast<DWORD>(LStrLenA(plain));
    // A copy, so that every value starts from the key's initial state.
    HCRYPTKEY working = 0;
    if (!CryptDuplicateKey(key_, nullptr, 0, &working))
        return false;
    bool written = false;
    DWORD size = length;
    if (CryptEncrypt(working, 0, TRUE, 0, nullptr, &size, 0)) {
        const DWORD room = size > length ? size : length;
        BYTE* data = LNewArray<BYTE>(room ? room : 1);
        if (data) {
            std::memcpy(data, plain, length);
            DWORD enciphered = length;
            if (CryptEncrypt(working, 0, TRUE, 0, data, &enciphered, room)) {
                LRegKey key;
                written = key.Create(root, keyPath, KEY_SET_VALUE) == ERROR_SUCCESS &&
                          RegSetValueExW(key.Get(), companionName, 0, REG_BINARY, data, enciphered) == ERROR_SUCCESS;
            }
            delete[] data;
        }
    }
    CryptDestroyKey(working);
    return written;
}

bool LRegistryCipher::GetString(HKEY root, const WCHAR* keyPath, const WCHAR* companionName, WCHAR* buffer)
{
    LRegKey key;
    if (key.Open(root, keyPath, KEY_QUERY_VALUE) != ERROR_SUCCESS)
        return false;
    HCRYPTKEY working = 0;
    if (!CryptDuplicateKey(key_, nullptr, 0, &working)) {
        buffer[0] = 0;
        return false;
    }
    bool read = false;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), companionName, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        // The value is written by other hands too: its size passes the
        // memory test, and only its first 259 bytes are kept.
        BYTE* data = LCheckedAllocArray<BYTE>(size ? size : 1);
        if (data) {
            DWORD deciphered = size;
            if (RegQueryValueExW(key.Get(), companionName, nullptr, nullptr, data, &deciphered) == ERROR_SUCCESS &&
                CryptDecrypt(working, 0, TRUE, 0, data, &deciphered)) {
                char plain[kPlainSize];
                DWORD kept = WholeCharacterLength(data, deciphered, kPlainSize - 1);
                std::memcpy(plain, data, kept);
                plain[kept] = 0;
                LUtf8ToWide(buffer, plain, kLRegTextSize);
                read = true;
            }
            delete[] data;
        }
    }
    CryptDestroyKey(working);
    return read;
}
