// CryptoAPI: MD5, RC4 keys derived as the Windows providers derive them, and
// the provider's failure modes.
#include <gtest/gtest.h>

#include <string>

#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// Writes each byte as two lowercase hex digits, high nibble first, so 0xa9 becomes "a9".
std::string HexOf(const BYTE* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

// The phrase has no terminator, so sizeof gives its 10 bytes for hashing.
const BYTE kPassPhrase[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};

struct DeriveCase {
    const char* what;
    const WCHAR* provider;
    // The upper 16 bits carry a key length in bits, as in 56u << 16. A zero there leaves the
    // provider's default length.
    DWORD flags;
    // Thirteen bytes written as 26 hex digits. The first and last cases share one text because
    // both end up with a 40-bit key and zero salt.
    const char* cipher;  // "Hello, world!" enciphered
};

// The expected texts come from an independent RC4 (OpenSSL's legacy
// provider) keyed with MD5("abcdefghij") = a925576942e94b2ef57a066101b48876:
// its first 5 bytes and 11 zero bytes of salt, the 5 bytes alone, the first
// 7 bytes, and all 16 bytes.
const DeriveCase kDeriveCases[] = {
    {"base provider, default 40-bit key with zero salt", MS_DEF_PROV_W, CRYPT_EXPORTABLE, "83bc422537303cf2cd24e733c8"},
    {"base provider, 40-bit key without salt", MS_DEF_PROV_W, CRYPT_EXPORTABLE | CRYPT_NO_SALT,
     "28bfb9fe47ea934533a1d3ae9d"},
    {"base provider, 56-bit key", MS_DEF_PROV_W, (56u << 16) | CRYPT_EXPORTABLE, "34cbea808f15ca77c1920a6bd5"},
    {"enhanced provider, default 128-bit key", MS_ENHANCED_PROV_W, 0, "b9db9d57d008ab7821e3f37e0c"},
    {"enhanced provider, 40-bit key with zero salt", MS_ENHANCED_PROV_W, 40u << 16, "83bc422537303cf2cd24e733c8"},
};

// Every handle opened in a case is released before the next case begins, and the final count
// checks that none leaked.
TEST(CryptoApi, DerivesRc4KeysFromAnMd5HashAsWindowsDoes)
{
    for (const DeriveCase& c : kDeriveCases) {
        SCOPED_TRACE(c.what);
        HCRYPTPROV provider = 0;
        ASSERT_TRUE(CryptAcquireContextW(&provider, nullptr, c.provider, PROV_RSA_FULL, 0));
        HCRYPTHASH hash = 0;
        ASSERT_TRUE(CryptCreateHash(provider, CALG_MD5, 0, 0, &hash));
        ASSERT_TRUE(CryptHashData(hash, kPassPhrase, sizeof kPassPhrase, 0));
        HCRYPTKEY key = 0;
        ASSERT_TRUE(CryptDeriveKey(provider, CALG_RC4, hash, c.flags, &key));
        BYTE value[16];
        DWORD size = sizeof value;
        // The hash value can still be read after the key is derived, but the hash accepts no more
        // data.
        ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0));
        EXPECT_EQ(HexOf(value, size), "a925576942e94b2ef57a066101b48876");
        EXPECT_FALSE(CryptHashData(hash, kPassPhrase, 1, 0));  // the hash is finished
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_HASH_STATE));
        ASSERT_TRUE(CryptDestroyHash(hash));

        BYTE text[] = "Hello, world!";
        // Length 13 leaves out the terminator, while the buffer size passed is all 14 bytes; RC4
        // does not change the length.
        DWORD length = 13;
        ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, text, &length, sizeof text));
        EXPECT_EQ(HexOf(text, length), c.cipher);
        // A final call returned the key to its start: it deciphers again.
        ASSERT_TRUE(CryptDecrypt(key, 0, TRUE, 0, text, &length));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(text), length), "Hello, world!");
        ASSERT_TRUE(CryptDestroyKey(key));
        ASSERT_TRUE(CryptReleaseContext(provider, 0));
    }
    // This counts handles across all the cases, so any one missed destroy or release makes it
    // nonzero.
    EXPECT_EQ(winplat::test::CountOpenCryptoHandles(), 0u);
}

TEST(CryptoApi, DuplicateKeysStartFromTheOriginalsState)
{
    HCRYPTPROV provider = 0;
    ASSERT_TRUE(CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, 0));
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(CryptCreateHash(provider, CALG_MD5, 0, 0, &hash));
    ASSERT_TRUE(CryptHashData(hash, kPassPhrase, sizeof kPassPhrase, 0));
    HCRYPTKEY key = 0;
    ASSERT_TRUE(CryptDeriveKey(provider, CALG_RC4, hash, CRYPT_EXPORTABLE, &key));
    CryptDestroyHash(hash);
    std::string ciphers[2];
    for (std::string& cipher : ciphers) {
        HCRYPTKEY working = 0;
        // Each pass works on a fresh duplicate, so the original key never advances its stream.
        ASSERT_TRUE(CryptDuplicateKey(key, nullptr, 0, &working));
        DWORD length = 5;
        // With no data and a buffer size of 0, the call only reports the size needed, which stays
        // 5 for RC4.
        ASSERT_TRUE(CryptEncrypt(working, 0, TRUE, 0, nullptr, &length, 0));  // the size query
        EXPECT_EQ(length, 5u);
        BYTE data[5] = {'v', 'a', 'l', 'u', 'e'};
        // A buffer size of 4 + 1 just fits the 5 bytes.
        ASSERT_TRUE(CryptEncrypt(working, 0, FALSE, 0, data, &length, 4 + 1));
        cipher = HexOf(data, length);
        ASSERT_TRUE(CryptDestroyKey(working));
    }
    // The two texts match only if each duplicate started from the original's unused state.
    EXPECT_EQ(ciphers[0], ciphers[1]);
    DWORD length = 5;
    BYTE data[5] = {0};
    // A buffer of 4 bytes is smaller than the 5 to encrypt, so the call fails.
    EXPECT_FALSE(CryptEncrypt(key, 0, TRUE, 0, data, &length, 4));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    CryptDestroyKey(key);
    CryptReleaseContext(provider, 0);
}

TEST(CryptoApi, ProviderFailuresAsOnWindows)
{
    HCRYPTPROV provider = 0;
    // An unknown provider name fails with NTE_KEYSET_NOT_DEF, a type of 24 with
    // NTE_PROV_TYPE_NOT_DEF, and asking for a new key set where the default one exists with
    // NTE_EXISTS.
    EXPECT_FALSE(CryptAcquireContextW(&provider, nullptr, u"No Such Provider", PROV_RSA_FULL, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_KEYSET_NOT_DEF));
    EXPECT_FALSE(CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, 24, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_PROV_TYPE_NOT_DEF));
    EXPECT_FALSE(CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_NEWKEYSET));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_EXISTS));

    // Without the default container the first attempt fails and a new key
    // set is made, as a first run on Windows goes.
    winplat::test::SetCryptoProviders(true, false);
    EXPECT_FALSE(CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_KEYSET));
    ASSERT_TRUE(CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_NEWKEYSET));
    HCRYPTHASH hash = 0;
    EXPECT_FALSE(CryptCreateHash(provider, 0x6610 /* an AES algorithm */, 0, 0, &hash));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_ALGID));
    ASSERT_TRUE(CryptCreateHash(provider, CALG_MD5, 0, 0, &hash));
    HCRYPTKEY key = 0;
    // A 128-bit length in the upper half of the flags is rejected by the base provider with
    // NTE_BAD_FLAGS.
    EXPECT_FALSE(CryptDeriveKey(provider, CALG_RC4, hash, 128u << 16, &key));  // beyond the base provider
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_FLAGS));
    CryptDestroyHash(hash);
    CryptReleaseContext(provider, 0);
    // Releasing the same handle a second time fails with NTE_BAD_UID.
    EXPECT_FALSE(CryptReleaseContext(provider, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NTE_BAD_UID));

    winplat::test::SetCryptoProviders(false, true);
    // With these settings both the plain attempt and the new-key-set attempt fail; only the
    // failures are checked, not the error codes.
    EXPECT_FALSE(CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, 0));
    EXPECT_FALSE(CryptAcquireContextW(&provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_NEWKEYSET));
    winplat::test::SetCryptoProviders(true, true);
    EXPECT_EQ(winplat::test::CountOpenCryptoHandles(), 0u);
}

}  // namespace
