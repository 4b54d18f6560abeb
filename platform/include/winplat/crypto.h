#pragma once
// CryptoAPI as the system uses it: the RSA full provider type with MD5
// hashes and RC4 keys derived from them, over the host's nettle library.
//
// Keys follow the Windows providers: the default RC4 length is 40 bits in
// the base provider and 128 bits in the enhanced and strong ones (and for a
// null provider name); bits 16-31 of CryptDeriveKey's flags ask another
// length. The key is the first bytes of the hash value; a 40-bit key carries
// eleven zero bytes of salt after its five key bytes unless CRYPT_NO_SALT is
// given, so RC4 is keyed with 16 bytes. A final CryptEncrypt or CryptDecrypt
// (final TRUE) returns the key to its initial state afterwards.
//
// Failures return FALSE with an NTE_* code (or a Win32 code) as the last
// error.
#include "winplat/hresult.h"
#include "winplat/types.h"

typedef ULONG_PTR HCRYPTPROV;
typedef ULONG_PTR HCRYPTKEY;
typedef ULONG_PTR HCRYPTHASH;
typedef UINT ALG_ID;

#define PROV_RSA_FULL 1
#define MS_DEF_PROV_W u"Microsoft Base Cryptographic Provider v1.0"
#define MS_ENHANCED_PROV_W u"Microsoft Enhanced Cryptographic Provider v1.0"
#define MS_STRONG_PROV_W u"Microsoft Strong Cryptographic Provider"

#define CALG_MD5 0x00008003
#define CALG_SHA1 0x00008004
#define CALG_RC4 0x00006801

// CryptAcquireContextW flags.
#define CRYPT_VERIFYCONTEXT 0xF0000000u
#define CRYPT_NEWKEYSET 0x00000008
#define CRYPT_DELETEKEYSET 0x00000010
#define CRYPT_MACHINE_KEYSET 0x00000020
#define CRYPT_SILENT 0x00000040

// CryptDeriveKey flags; the key length in bits goes in bits 16-31.
#define CRYPT_EXPORTABLE 0x00000001
#define CRYPT_USER_PROTECTED 0x00000002
#define CRYPT_CREATE_SALT 0x00000004
#define CRYPT_UPDATE_KEY 0x00000008
#define CRYPT_NO_SALT 0x00000010

// CryptGetHashParam.
#define HP_ALGID 0x0001
#define HP_HASHVAL 0x0002
#define HP_HASHSIZE 0x0004

#define NTE_BAD_UID WinplatMakeHresult(0x80090001u)
#define NTE_BAD_HASH WinplatMakeHresult(0x80090002u)
#define NTE_BAD_KEY WinplatMakeHresult(0x80090003u)
#define NTE_BAD_LEN WinplatMakeHresult(0x80090004u)
#define NTE_BAD_DATA WinplatMakeHresult(0x80090005u)
#define NTE_BAD_ALGID WinplatMakeHresult(0x80090008u)
#define NTE_BAD_FLAGS WinplatMakeHresult(0x80090009u)
#define NTE_BAD_TYPE WinplatMakeHresult(0x8009000Au)
#define NTE_BAD_HASH_STATE WinplatMakeHresult(0x8009000Cu)
#define NTE_EXISTS WinplatMakeHresult(0x8009000Fu)
#define NTE_BAD_KEYSET WinplatMakeHresult(0x80090016u)
#define NTE_PROV_TYPE_NOT_DEF WinplatMakeHresult(0x80090017u)
#define NTE_KEYSET_NOT_DEF WinplatMakeHresult(0x80090019u)

// Opens the default key container of the provider. The container exists
// unless a test removed it (then NTE_BAD_KEYSET, and CRYPT_NEWKEYSET creates
// it; CRYPT_NEWKEYSET on an existing one gives NTE_EXISTS). A named
// container is not supported (NTE_BAD_KEYSET). An unknown provider name
// gives NTE_KEYSET_NOT_DEF, a type other than PROV_RSA_FULL
// NTE_PROV_TYPE_NOT_DEF.
BOOL CryptAcquireContextW(HCRYPTPROV* provider, LPCWSTR container, LPCWSTR provider_name,
                          DWORD provider_type, DWORD flags);
BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags);

// Hashes: CALG_MD5 and CALG_SHA1, without key. Reading HP_HASHVAL or
// deriving a key finishes the hash; more data then gives NTE_BAD_HASH_STATE.
BOOL CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags,
                     HCRYPTHASH* hash);
BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags);
// With a null `data` the size is returned; a buffer too small gives
// ERROR_MORE_DATA with the needed size.
BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD parameter, BYTE* data, DWORD* length, DWORD flags);
BOOL CryptDestroyHash(HCRYPTHASH hash);

// CALG_RC4 keys only (NTE_BAD_ALGID otherwise); a length outside the
// provider's range (base 40-56 bits, others 40-128, in steps of 8) gives
// NTE_BAD_FLAGS.
BOOL CryptDeriveKey(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTHASH base_data, DWORD flags,
                    HCRYPTKEY* key);
// An independent copy of the key in its current state.
BOOL CryptDuplicateKey(HCRYPTKEY key, DWORD* reserved, DWORD flags, HCRYPTKEY* copy);
BOOL CryptDestroyKey(HCRYPTKEY key);

// RC4 in place. A null `data` asks the output size (the input size, for a
// stream cipher). A buffer smaller than *length gives ERROR_MORE_DATA.
// A hash argument other than 0 is not supported (NTE_BAD_HASH).
BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL is_final, DWORD flags, BYTE* data,
                  DWORD* length, DWORD buffer_length);
BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL is_final, DWORD flags, BYTE* data,
                  DWORD* length);
