#pragma once
// LRegistryCipher: the RC4 key that enciphers text values in the registry.
// An enciphered value is REG_BINARY under its companion name ("_" + the
// plain name, LRegCompanionName): the text's UTF-8 form, at most 259 bytes
// cut after a whole character, enciphered without terminator (RC4 keeps the
// length). Each value is enciphered from the key's initial state.
//
// The key is derived from a pass phrase: the MD5 hash of its UTF-8 bytes
// (no terminator) made into an RC4 key by the base cryptographic provider.
// The pass phrase is the REG_SZ value kPassPhraseName under
// HKEY_LOCAL_MACHINE\kPassPhraseKey, an installation setting that only an
// administrator can change (the company key, above the product key, which
// may be opened to everyone); when it is missing or empty the library's
// default applies. It is read once, when the cipher is made; the library
// never writes, shows or traces it. A value can be deciphered only with the pass phrase
// it was enciphered with: another one gives other bytes, not an error.
//
// One module-wide instance is made on the first call of Get and kept until
// ReleaseGlobal (the system never calls it); the first call must not race
// with another thread's.
#include "winplat/crypto.h"
#include "winplat/registry.h"
#include "winplat/types.h"

class LRegistryCipher
{
public:
    static constexpr const WCHAR* kPassPhraseKey = u"Software\\Wendrak Software";
    static constexpr const WCHAR* kPassPhraseName = u"CipherPassPhrase";

    // The module-wide cipher, made on the first call; null when it has no
    // key (no cryptographic provider) or could not be made.
    static LRegistryCipher* Get();
    // Destroys the module-wide cipher and its handles; the next Get makes a
    // new one (reading the pass phrase again).
    static void ReleaseGlobal();

    virtual ~LRegistryCipher();
    LRegistryCipher(const LRegistryCipher&) = delete;
    LRegistryCipher& operator=(const LRegistryCipher&) = delete;

    // Creates root\keyPath and writes text enciphered under companionName.
    // True only when the value was written.
    bool SetString(HKEY root, const WCHAR* keyPath, const WCHAR* companionName, const WCHAR* text);
    // Reads and deciphers companionName into buffer[260] (at most 259 bytes
    // of UTF-8, cut after a whole character, converted to UTF-16); true when
    // it was read. False leaves the buffer as it was, except that a key that
    // cannot be copied for the call leaves "".
    bool GetString(HKEY root, const WCHAR* keyPath, const WCHAR* companionName, WCHAR* buffer);

private:
    LRegistryCipher();
    bool HasKey() const { return key_ != 0; }

    HCRYPTPROV provider_ = 0;
    HCRYPTKEY key_ = 0;
};
