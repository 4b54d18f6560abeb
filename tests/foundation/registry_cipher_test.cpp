// Enciphered registry values: the round trip and the exact bytes stored
// under the "_" companion, the pass phrase setting, the 259-byte cut after a
// whole character, the plain fallbacks (no provider, no companion, a name
// too long for one) and failed writes. Every test ends with no key and no
// crypto handle open.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/LRegistry.h"
#include "foundation/LRegistryCipher.h"
#include "registry_support.h"
#include "winplat/codepage.h"
#include "winplat/crypto.h"
#include "winplat/testing.h"

namespace {

using regtest::kKey;
using regtest::LongText;
using regtest::TextBytes;

// The pass phrase that applies when the installation sets none.
const char kDefaultPassPhrase[] = "vellumleaf";

std::string Utf8(const std::u16string& text)
{
    // A length of -1 makes the size include the terminator, so an empty text gives 1.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    // Drops the terminator that the conversion wrote.
    out.resize(static_cast<size_t>(size) - 1);
    return out;
}

// RC4 over bytes with the key the base provider derives from the MD5 of the
// phrase: what an enciphered value must hold, made here without the library.
std::vector<BYTE> Rc4OfPhrase(const std::string& phrase, std::vector<BYTE> bytes)
{
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    HCRYPTKEY key = 0;
    EXPECT_TRUE(CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, 0));
    EXPECT_TRUE(CryptCreateHash(provider, CALG_MD5, 0, 0, &hash));
    EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(phrase.data()), static_cast<DWORD>(phrase.size()), 0));
    EXPECT_TRUE(CryptDeriveKey(provider, CALG_RC4, hash, CRYPT_EXPORTABLE, &key));
    DWORD length = static_cast<DWORD>(bytes.size());
    BYTE none = 0;
    // The key is used once with Final set, so it enciphers in place and the output is as long as
    // the input. For an empty vector a one-byte dummy gives a non-null pointer while the length
    // stays 0.
    EXPECT_TRUE(CryptEncrypt(key, 0, TRUE, 0, bytes.empty() ? &none : bytes.data(), &length, length));
    // Every handle is released, so TearDown's count of open crypto handles can reach 0.
    CryptDestroyKey(key);
    CryptDestroyHash(hash);
    CryptReleaseContext(provider, 0);
    return bytes;
}

std::vector<BYTE> BytesOf(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

class EncipheredValues : public regtest::RegistryTest
{
protected:
    void TearDown() override
    {
        // Drops the shared cipher, so the next Get builds a new one from the settings in force
        // then.
        LRegistryCipher::ReleaseGlobal();
        // Turns both providers back on for the tests that follow.
        winplat::test::SetCryptoProviders(true, true);
        EXPECT_EQ(winplat::test::CountOpenCryptoHandles(), 0u);
        regtest::RegistryTest::TearDown();
    }

    static void SetPassPhrase(const std::u16string& phrase)
    {
        // The machine-wide setting, stored as REG_SZ.
        regtest::Put(HKEY_LOCAL_MACHINE, LRegistryCipher::kPassPhraseKey, LRegistryCipher::kPassPhraseName, REG_SZ,
                     TextBytes(phrase));
    }
};

struct RoundTrip {
    const char* what;
    std::u16string text;
    std::u16string read;  // what comes back: the text cut to 259 bytes of UTF-8
};

// UTF-8 lengths decide each cut: 256 + 3 = 259 bytes fits; 257 + 3 = 260 drops the euro sign and
// the "z" after it; 258 + 4 drops the four-byte character; 129 × 2 = 258 fits, while 130 × 2 = 260
// does not.
std::vector<RoundTrip> RoundTrips()
{
    std::u16string a256 = std::u16string(256, u'a');
    std::u16string a257 = std::u16string(257, u'a');
    std::u16string a258 = std::u16string(258, u'a');
    return {
        {"empty", u"", u""},
        {"ASCII", u"s3cr3t pass", u"s3cr3t pass"},
        {"Unicode with a surrogate pair", u"Gr\u00fc\u00dfe \u20ac \U0001D11E \u65e5\u672c", u"Gr\u00fc\u00dfe \u20ac \U0001D11E \u65e5\u672c"},
        {"259 ASCII characters", LongText(259), LongText(259)},
        {"300 ASCII characters: cut to 259", LongText(300), LongText(259)},
        {"a three-byte character ending at byte 259", a256 + u"\u20ac", a256 + u"\u20ac"},
        {"a three-byte character across byte 259", a257 + u"\u20acz", a257},
        {"a four-byte character across byte 259", a258 + u"\U0001D11E", a258},
        {"two-byte characters: 129 of them fit", std::u16string(200, u'\u00e9'), std::u16string(129, u'\u00e9')},
    };
}

TEST_F(EncipheredValues, RoundTripAndTheBytesOfTheCompanion)
{
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.what);
        // The key is removed at the start of each case, so the existence checks see only this
        // case's writes.
        SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
        LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", c.text.c_str());

        // Only the companion is written: the UTF-8 bytes, RC4 enciphered.
        EXPECT_FALSE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"Password"));
        DWORD type = 0;
        std::vector<BYTE> stored;
        ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"_Password", &type, &stored));
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        std::string plain = Utf8(c.read);
        EXPECT_LE(plain.size(), 259u);
        // The stored bytes equal the RC4 of the already cut UTF-8, so the cut happens before the
        // text is enciphered.
        EXPECT_EQ(stored, Rc4OfPhrase(kDefaultPassPhrase, BytesOf(plain)));
        if (!plain.empty()) {
            // Skipped for the empty text, where the plain and the enciphered bytes are both empty.
            EXPECT_NE(stored, BytesOf(plain));
        }

        WCHAR buffer[kLRegTextSize];
        EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"default", buffer));
        EXPECT_EQ(std::u16string(buffer), c.read);
    }
    // Every value starts from the key's first state: writing twice stores the same bytes.
    LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, u"A", u"same");
    LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, u"B", u"same");
    DWORD type = 0;
    std::vector<BYTE> a, b;
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"_A", &type, &a));
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"_B", &type, &b));
    // Equal bytes for equal texts show that each write starts the RC4 stream afresh rather than
    // carrying on from the previous value.
    EXPECT_EQ(a, b);
}

TEST_F(EncipheredValues, LongStoredValuesAreCutAfterAWholeCharacter)
{
    // Written by other hands: more than 259 bytes, with a character across
    // byte 259 in some of them.
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string read;
    } cases[] = {
        {"ASCII", LongText(400), LongText(259)},
        {"a two-byte character across byte 259", std::u16string(258, u'a') + u"\u00e9\u00e9", std::u16string(258, u'a')},
        {"a three-byte character across byte 259", std::u16string(257, u'a') + u"\u20ac",
         std::u16string(257, u'a')},
        {"a four-byte character across byte 259", std::u16string(256, u'a') + u"\U0001D11E",
         std::u16string(256, u'a')},
        {"short, with nothing after it", u"abc", u"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put under "_Long" directly, so the writer's cut is bypassed and only the reader's cut is
        // tested.
        regtest::Put(HKEY_CURRENT_USER, kKey, u"_Long", REG_BINARY, Rc4OfPhrase(kDefaultPassPhrase, BytesOf(Utf8(c.text))));
        WCHAR buffer[kLRegTextSize];
        // Read by the base name; the "_" is added by the reader.
        EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Long", u"", buffer));
        EXPECT_EQ(std::u16string(buffer), c.read);
    }
}

TEST_F(EncipheredValues, ThePassPhraseComesFromTheMachineSetting)
{
    // TearDown released the cipher after the last test, so the first use below reads this phrase.
    SetPassPhrase(u"otherwords");
    LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"hidden");
    DWORD type = 0;
    std::vector<BYTE> stored;
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"_Password", &type, &stored));
    EXPECT_EQ(stored, Rc4OfPhrase("otherwords", BytesOf("hidden")));
    EXPECT_NE(stored, Rc4OfPhrase(kDefaultPassPhrase, BytesOf("hidden")));
    WCHAR buffer[kLRegTextSize];
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"", buffer));
    EXPECT_EQ(std::u16string(buffer), u"hidden");

    // Read back with another pass phrase (the default once the setting is
    // gone): other bytes, still an answer.
    LRegistryCipher::ReleaseGlobal();
    LRegDeleteValue(HKEY_LOCAL_MACHINE, LRegistryCipher::kPassPhraseKey, LRegistryCipher::kPassPhraseName, 0);
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"", buffer));
    // The bytes are deciphered with the default phrase, which gives another text, yet the call
    // still returns true.
    EXPECT_NE(std::u16string(buffer), u"hidden");

    // An empty setting means the default.
    LRegistryCipher::ReleaseGlobal();
    SetPassPhrase(u"");
    LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"hidden");
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"_Password", &type, &stored));
    // The same bytes as with the default phrase itself.
    EXPECT_EQ(stored, Rc4OfPhrase(kDefaultPassPhrase, BytesOf("hidden")));
}

TEST_F(EncipheredValues, WithoutAProviderTheTextIsStoredPlain)
{
    // With the first provider switch off, Get gives no cipher at all.
    winplat::test::SetCryptoProviders(false, true);
    EXPECT_EQ(LRegistryCipher::Get(), nullptr);
    LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"plain text");
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"Password", &type, &bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The plain value goes under the base name, with the text's REG_SZ bytes.
    EXPECT_EQ(bytes, TextBytes(u"plain text"));
    EXPECT_FALSE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"_Password"));
    WCHAR buffer[kLRegTextSize];
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"", buffer));
    EXPECT_EQ(std::u16string(buffer), u"plain text");
    EXPECT_FALSE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Missing", u"default", buffer));
    // A failed read still copies the default into the buffer.
    EXPECT_EQ(std::u16string(buffer), u"default");
    EXPECT_EQ(winplat::test::CountOpenCryptoHandles(), 0u);
}

TEST_F(EncipheredValues, AMissingKeySetIsCreated)
{
    winplat::test::SetCryptoProviders(true, false);
    // With the second switch off, Get still returns a cipher, and the write below shows it works.
    ASSERT_NE(LRegistryCipher::Get(), nullptr);
    LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"x");
    EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"_Password"));
    EXPECT_FALSE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"Password"));
}

TEST_F(EncipheredValues, ReadsFallBackToThePlainValueThenTheDefault)
{
    regtest::Put(HKEY_CURRENT_USER, kKey, u"Password", REG_SZ, TextBytes(u"plain"));
    WCHAR buffer[kLRegTextSize];
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"d", buffer));
    EXPECT_EQ(std::u16string(buffer), u"plain");
    EXPECT_FALSE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Missing", u"d", buffer));
    EXPECT_EQ(std::u16string(buffer), u"d");
    // A missing key also gives false and the default.
    EXPECT_FALSE(LRegGetEncipheredString(HKEY_CURRENT_USER, u"Software\\Missing", u"Password", u"d", buffer));
    EXPECT_EQ(std::u16string(buffer), u"d");

    // With both forms the enciphered one wins, and neither write removes the other.
    LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"enciphered");
    // The plain value put at the start is still there after the enciphered write.
    EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"Password"));
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"d", buffer));
    EXPECT_EQ(std::u16string(buffer), u"enciphered");
    // Deleting the value takes the plain form first, then the companion.
    LRegDeleteValue(HKEY_CURRENT_USER, kKey, u"Password", 0);
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"d", buffer));
    EXPECT_EQ(std::u16string(buffer), u"enciphered");
    LRegDeleteValue(HKEY_CURRENT_USER, kKey, u"Password", 0);
    // The second delete removes the companion, so nothing is left to read.
    EXPECT_FALSE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, u"Password", u"d", buffer));
}

TEST_F(EncipheredValues, AFailedWriteIsReportedAsAFailure)
{
    LRegistryCipher* cipher = LRegistryCipher::Get();
    ASSERT_NE(cipher, nullptr);
    // SetString takes the companion's name as given; it adds no "_" of its own.
    EXPECT_TRUE(cipher->SetString(HKEY_CURRENT_USER, kKey, u"_Password", u"first"));
    // Every value write fails with this code until it is set back to 0.
    winplat::test::FailRegistryValueWrites(ERROR_REGISTRY_IO_FAILED);
    EXPECT_FALSE(cipher->SetString(HKEY_CURRENT_USER, kKey, u"_Password", u"second"));
    winplat::test::FailRegistryValueWrites(0);
    WCHAR buffer[kLRegTextSize];
    EXPECT_TRUE(cipher->GetString(HKEY_CURRENT_USER, kKey, u"_Password", buffer));
    // The failed write left the first value in place.
    EXPECT_EQ(std::u16string(buffer), u"first");

    // A key that cannot be created is a failure too, and the buffer stays.
    winplat::test::SetMachineHiveReadOnly(true);
    EXPECT_FALSE(cipher->SetString(HKEY_LOCAL_MACHINE, kKey, u"_Password", u"x"));
    EXPECT_FALSE(cipher->GetString(HKEY_LOCAL_MACHINE, kKey, u"_Password", buffer));
    // The failed read did not touch the buffer.
    EXPECT_EQ(std::u16string(buffer), u"first");
}

TEST_F(EncipheredValues, ReadOnlyMachineHive)
{
    LRegSetEncipheredString(HKEY_LOCAL_MACHINE, kKey, u"Password", u"machine");
    winplat::test::SetMachineHiveReadOnly(true);
    WCHAR buffer[kLRegTextSize];
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_LOCAL_MACHINE, kKey, u"Password", u"", buffer));
    EXPECT_EQ(std::u16string(buffer), u"machine");
    // Neither the enciphered nor the plain write gets through.
    LRegSetEncipheredString(HKEY_LOCAL_MACHINE, kKey, u"Password", u"changed");
    LRegSetEncipheredString(HKEY_LOCAL_MACHINE, kKey, u"Other", u"x");
    winplat::test::SetMachineHiveReadOnly(false);
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_LOCAL_MACHINE, kKey, u"Password", u"", buffer));
    EXPECT_EQ(std::u16string(buffer), u"machine");
    // Neither a plain value nor a companion was written.
    EXPECT_FALSE(regtest::Exists(HKEY_LOCAL_MACHINE, kKey, u"Password"));
    EXPECT_FALSE(regtest::Exists(HKEY_LOCAL_MACHINE, kKey, u"Other"));
    EXPECT_FALSE(regtest::Exists(HKEY_LOCAL_MACHINE, kKey, u"_Other"));
}

TEST_F(EncipheredValues, ANameTooLongForACompanionIsStoredPlain)
{
    // "_" plus the 259-character name would make 260 characters.
    std::u16string name = LongText(259);
    std::u16string cut = u"_" + name.substr(0, 258);
    // Fills the name that a companion cut to 259 characters would take, so the test also shows
    // that this value is not overwritten.
    regtest::Put(HKEY_CURRENT_USER, kKey, cut.c_str(), REG_SZ, TextBytes(u"another value"));
    LRegSetEncipheredString(HKEY_CURRENT_USER, kKey, name.c_str(), u"text");
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, name.c_str(), &type, &bytes));
    // The text was stored plain under the full name instead.
    EXPECT_EQ(bytes, TextBytes(u"text"));
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, cut.c_str(), &type, &bytes));
    EXPECT_EQ(bytes, TextBytes(u"another value"));
    WCHAR buffer[kLRegTextSize];
    EXPECT_TRUE(LRegGetEncipheredString(HKEY_CURRENT_USER, kKey, name.c_str(), u"", buffer));
    EXPECT_EQ(std::u16string(buffer), u"text");
}

}  // namespace
