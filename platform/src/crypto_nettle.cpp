// CryptoAPI over nettle: the RSA full providers with MD5 and SHA-1 hashes
// and RC4 keys derived from them, as the Windows providers derive them.
#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "winplat/crypto.h"
#include "winplat/crt.h"
#include "winplat/errors.h"
#include "winplat/testing.h"

namespace {

// RC4 key-size limits of one provider handle, chosen from the provider name in
// CryptAcquireContextW.
struct Provider {
    DWORD default_rc4_bits;  // 40 for the base provider, 128 for the others
    // 56 for the base provider and 128 for the others; derived keys must lie between 40 and this
    // value.
    DWORD max_rc4_bits;
};

// CryptCreateHash initialises both contexts, but only the one for algorithm is updated.
struct Hash {
    ALG_ID algorithm;
    bool finished = false;
    md5_ctx md5;
    sha1_ctx sha1;
    BYTE value[SHA1_DIGEST_SIZE];

    DWORD Size() const { return algorithm == CALG_MD5 ? MD5_DIGEST_SIZE : SHA1_DIGEST_SIZE; }
    // The first call writes the digest into value and sets finished, after which CryptHashData
    // refuses data; later calls return at once and keep value.
    void Finish()
    {
        if (finished)
            return;
        if (algorithm == CALG_MD5)
            md5_digest(&md5, MD5_DIGEST_SIZE, value);
        else
            sha1_digest(&sha1, SHA1_DIGEST_SIZE, value);
        finished = true;
    }
};

struct Key {
    arcfour_ctx initial;  // the state a final operation returns to
    // Advanced by each encryption or decryption.
    arcfour_ctx current;
};

// Every inserting function sets exactly one of the three pointers, and callers tell a handle's
// kind by which one is non-null.
struct Object {
    std::shared_ptr<Provider> provider;
    std::shared_ptr<Hash> hash;
    std::shared_ptr<Key> key;
};

struct Table {
    std::mutex lock;
    std::map<ULONG_PTR, Object> objects;
    // Handles start at 0x5000 and grow by 8, so zero is never a handle and a released handle is
    // not given out again.
    ULONG_PTR next = 0x5000;
    // When false, every CryptAcquireContextW call fails.
    bool available = true;
    // Whether the default key container exists.
    bool default_keyset = true;
};

Table& TheTable()
{
    // The table is allocated on the heap and never deleted.
    static Table* table = new Table;  // outlives static destructors
    return *table;
}

ULONG_PTR Insert(const Object& object)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    ULONG_PTR handle = table.next;
    table.next += 8;
    table.objects[handle] = object;
    return handle;
}

Object Find(ULONG_PTR handle)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(handle);
    // An unknown handle gives an empty Object. The copy holds shared_ptrs, so the object stays
    // alive after the lock is released even if another thread removes the handle.
    return it == table.objects.end() ? Object() : it->second;
}

// Removes the handle when it holds the kind of object `has` tests for.
template <typename Test>
bool Remove(ULONG_PTR handle, Test has)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(handle);
    // The kind test keeps, for example, CryptDestroyKey from removing a hash handle.
    if (it == table.objects.end() || !has(it->second))
        return false;
    table.objects.erase(it);
    return true;
}

BOOL Fail(HRESULT error)
{
    // The HRESULT is stored as the thread's last error, where GetLastError finds it.
    SetLastError(static_cast<DWORD>(error));
    return FALSE;
}

bool SameText(LPCWSTR a, LPCWSTR b) { return crt::_wcsicmp(a, b) == 0; }

}  // namespace

BOOL CryptAcquireContextW(HCRYPTPROV* provider, LPCWSTR container, LPCWSTR provider_name,
                          DWORD provider_type, DWORD flags)
{
    if (!provider)
        return Fail(ERROR_INVALID_PARAMETER);
    *provider = 0;
    Table& table = TheTable();
    {
        std::lock_guard<std::mutex> guard(table.lock);
        // This is checked first, so when the table is marked unavailable, even well-formed calls
        // fail.
        if (!table.available)
            return Fail(NTE_KEYSET_NOT_DEF);
    }
    if (provider_type != PROV_RSA_FULL)
        return Fail(NTE_PROV_TYPE_NOT_DEF);
    if (flags & ~(CRYPT_VERIFYCONTEXT | CRYPT_NEWKEYSET | CRYPT_MACHINE_KEYSET | CRYPT_SILENT))
        return Fail(NTE_BAD_FLAGS);
    Provider kind;
    // Names compare case-insensitively. A null name gets the 128-bit provider, and an unknown name
    // fails.
    if (provider_name && SameText(provider_name, MS_DEF_PROV_W))
        kind = {40, 56};
    else if (!provider_name || SameText(provider_name, MS_ENHANCED_PROV_W) || SameText(provider_name, MS_STRONG_PROV_W))
        kind = {128, 128};
    else
        return Fail(NTE_KEYSET_NOT_DEF);
    // CRYPT_VERIFYCONTEXT skips every container check.
    if ((flags & CRYPT_VERIFYCONTEXT) == 0) {
        // Only the default container is kept.
        if (container && *container)
            return Fail(NTE_BAD_KEYSET);
        std::lock_guard<std::mutex> guard(table.lock);
        // CRYPT_NEWKEYSET creates the default container and fails if it exists; without it, the
        // container must already exist.
        if (flags & CRYPT_NEWKEYSET) {
            if (table.default_keyset)
                return Fail(NTE_EXISTS);
            table.default_keyset = true;
        } else if (!table.default_keyset) {
            return Fail(NTE_BAD_KEYSET);
        }
    }
    Object object;
    object.provider = std::make_shared<Provider>(kind);
    *provider = Insert(object);
    return TRUE;
}

BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags)
{
    if (flags)
        return Fail(NTE_BAD_FLAGS);
    if (!Remove(provider, [](const Object& o) { return o.provider != nullptr; }))
        return Fail(NTE_BAD_UID);
    return TRUE;
}

BOOL CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash)
{
    if (!hash)
        return Fail(ERROR_INVALID_PARAMETER);
    *hash = 0;
    // The provider is only checked to exist; the hash keeps no link to it.
    if (!Find(provider).provider)
        return Fail(NTE_BAD_UID);
    if (algorithm != CALG_MD5 && algorithm != CALG_SHA1)
        return Fail(NTE_BAD_ALGID);
    // Keyed hashes are not supported, so any nonzero key fails.
    if (key)
        return Fail(NTE_BAD_KEY);
    if (flags)
        return Fail(NTE_BAD_FLAGS);
    std::shared_ptr<Hash> h = std::make_shared<Hash>();
    h->algorithm = algorithm;
    md5_init(&h->md5);
    sha1_init(&h->sha1);
    Object object;
    object.hash = h;
    *hash = Insert(object);
    return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags)
{
    std::shared_ptr<Hash> h = Find(hash).hash;
    if (!h)
        return Fail(NTE_BAD_HASH);
    if (flags)
        return Fail(NTE_BAD_FLAGS);
    // Once HP_HASHVAL has been read or a key derived, the hash is finished and takes no more data.
    if (h->finished)
        return Fail(NTE_BAD_HASH_STATE);
    if (!data && length)
        return Fail(ERROR_INVALID_PARAMETER);
    if (length) {
        if (h->algorithm == CALG_MD5)
            md5_update(&h->md5, length, data);
        else
            sha1_update(&h->sha1, length, data);
    }
    return TRUE;
}

BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD parameter, BYTE* data, DWORD* length, DWORD flags)
{
    std::shared_ptr<Hash> h = Find(hash).hash;
    if (!h)
        return Fail(NTE_BAD_HASH);
    if (!length)
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags)
        return Fail(NTE_BAD_FLAGS);
    BYTE bytes[SHA1_DIGEST_SIZE];
    // HP_ALGID and HP_HASHSIZE are one DWORD each; HP_HASHVAL changes the size to 16 or 20.
    DWORD size = sizeof(DWORD);
    switch (parameter) {
    case HP_ALGID:
        std::memcpy(bytes, &h->algorithm, sizeof(DWORD));
        break;
    case HP_HASHSIZE: {
        DWORD hash_size = h->Size();
        std::memcpy(bytes, &hash_size, sizeof(DWORD));
        break;
    }
    case HP_HASHVAL:
        // Reading the value finishes the hash.
        h->Finish();
        size = h->Size();
        std::memcpy(bytes, h->value, size);
        break;
    default:
        return Fail(NTE_BAD_TYPE);
    }
    // With null data, only the needed size is returned. A short buffer gets the size and
    // ERROR_MORE_DATA, and nothing is copied.
    if (data) {
        if (*length < size) {
            *length = size;
            return Fail(ERROR_MORE_DATA);
        }
        std::memcpy(data, bytes, size);
    }
    *length = size;
    return TRUE;
}

BOOL CryptDestroyHash(HCRYPTHASH hash)
{
    if (!Remove(hash, [](const Object& o) { return o.hash != nullptr; }))
        return Fail(NTE_BAD_HASH);
    return TRUE;
}

BOOL CryptDeriveKey(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTHASH base_data, DWORD flags, HCRYPTKEY* key)
{
    if (!key)
        return Fail(ERROR_INVALID_PARAMETER);
    *key = 0;
    std::shared_ptr<Provider> p = Find(provider).provider;
    if (!p)
        return Fail(NTE_BAD_UID);
    std::shared_ptr<Hash> h = Find(base_data).hash;
    if (!h)
        return Fail(NTE_BAD_HASH);
    if (algorithm != CALG_RC4)
        return Fail(NTE_BAD_ALGID);
    // The high 16 bits carry the key length: 0x00800000 asks for 128 bits, and 0 takes the
    // provider's default.
    DWORD bits = flags >> 16;
    DWORD options = flags & 0xFFFF;
    if (options & ~static_cast<DWORD>(CRYPT_EXPORTABLE | CRYPT_NO_SALT))
        return Fail(NTE_BAD_FLAGS);
    if (bits == 0)
        bits = p->default_rc4_bits;
    // The base provider accepts 40, 48 or 56 bits; the others accept 40 to 128 bits in steps of 8.
    if (bits < 40 || bits > p->max_rc4_bits || bits % 8)
        return Fail(NTE_BAD_FLAGS);
    // Deriving finishes the hash, so it takes no more data afterward.
    h->Finish();
    // The key bytes are the first bytes of the hash value. A 40-bit key gets
    // eleven bytes of zero salt after them unless told not to, so that RC4
    // is keyed with 16 bytes, as the Windows providers do for
    // compatibility with their first versions.
    BYTE material[16] = {0};
    size_t key_bytes = bits / 8;
    std::memcpy(material, h->value, key_bytes);
    // A 40-bit salted key is 5 hash bytes and 11 zeros; with CRYPT_NO_SALT, or any other length
    // such as 128 bits, only bits / 8 bytes key RC4.
    size_t keyed = (bits == 40 && !(options & CRYPT_NO_SALT)) ? 16 : key_bytes;
    std::shared_ptr<Key> k = std::make_shared<Key>();
    arcfour_set_key(&k->initial, keyed, material);
    // The two copies let a final operation rewind the key to its start.
    k->current = k->initial;
    Object object;
    object.key = k;
    *key = Insert(object);
    return TRUE;
}

BOOL CryptDuplicateKey(HCRYPTKEY key, DWORD* reserved, DWORD flags, HCRYPTKEY* copy)
{
    if (!copy || reserved || flags)
        return Fail(ERROR_INVALID_PARAMETER);
    *copy = 0;
    std::shared_ptr<Key> k = Find(key).key;
    if (!k)
        return Fail(NTE_BAD_KEY);
    Object object;
    // The copy includes the current stream position, so the duplicate continues from there but
    // advances on its own.
    object.key = std::make_shared<Key>(*k);
    *copy = Insert(object);
    return TRUE;
}

BOOL CryptDestroyKey(HCRYPTKEY key)
{
    if (!Remove(key, [](const Object& o) { return o.key != nullptr; }))
        return Fail(NTE_BAD_KEY);
    return TRUE;
}

namespace {

// RC4 is its own inverse: encryption and decryption are one operation.
BOOL Crypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL is_final, DWORD flags, BYTE* data, DWORD* length,
           DWORD buffer_length)
{
    std::shared_ptr<Key> k = Find(key).key;
    if (!k)
        return Fail(NTE_BAD_KEY);
    // Hashing data while encrypting is not supported, so any nonzero hash fails.
    if (hash)
        return Fail(NTE_BAD_HASH);
    if (flags)
        return Fail(NTE_BAD_FLAGS);
    if (!length)
        return Fail(ERROR_INVALID_PARAMETER);
    // With null data, *length already equals the output size, because RC4 output is as long as its
    // input.
    if (!data)
        return TRUE;  // the output is as long as the input
    // CryptDecrypt passes *length as buffer_length, so it never fails here.
    if (buffer_length < *length)
        return Fail(ERROR_MORE_DATA);
    Table& table = TheTable();
    // The table lock also serialises the keystream of a Key shared by duplicate handle copies.
    std::lock_guard<std::mutex> guard(table.lock);  // one key may be shared by threads
    arcfour_crypt(&k->current, *length, data, data);
    // After a final block, the key rewinds, so the next message starts the keystream anew.
    if (is_final)
        k->current = k->initial;
    return TRUE;
}

}  // namespace

BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL is_final, DWORD flags, BYTE* data, DWORD* length,
                  DWORD buffer_length)
{
    return Crypt(key, hash, is_final, flags, data, length, buffer_length);
}

BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL is_final, DWORD flags, BYTE* data, DWORD* length)
{
    return Crypt(key, hash, is_final, flags, data, length, length ? *length : 0);
}

namespace winplat {
namespace test {

// With available false, every acquire fails; with default_keyset false, an acquire without
// CRYPT_NEWKEYSET or CRYPT_VERIFYCONTEXT fails with NTE_BAD_KEYSET.
void SetCryptoProviders(bool available, bool default_keyset)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.available = available;
    table.default_keyset = default_keyset;
}

size_t CountOpenCryptoHandles()
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // Counts handles of all kinds: providers, hashes and keys.
    return table.objects.size();
}

}  // namespace test
}  // namespace winplat
