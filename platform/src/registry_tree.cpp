// The shell's registry helpers: deleting and copying whole key trees.
#include "registry_handles.h"
#include "winplat/errors.h"
#include "winplat/registry.h"

using winplat::reg::KeyHandle;
using winplat::reg::KeyId;
using winplat::reg::KeyRecord;
using winplat::reg::Store;
using winplat::reg::ValueRecord;

namespace {

// Finds key\subkey and removes it with `delete_key`, in one transaction.
DWORD DeleteKeyWith(HKEY key, LPCWSTR subkey, const std::function<DWORD(Store&, KeyId)>& delete_key)
{
    KeyHandle handle;
    std::vector<std::u16string> parts;
    // Splits the path into a resolved handle and the remaining key names. The names are walked
    // inside the transaction, so the lookup and the delete see the same store.
    DWORD status = winplat::reg::ResolveKeyPath(key, subkey, &handle, &parts);
    if (status != ERROR_SUCCESS)
        return status;
    // An empty path through a predefined handle would remove a root key itself, so it is refused
    // before any transaction starts.
    if (parts.empty() && handle.predefined)
        return ERROR_ACCESS_DENIED;
    bool writable = winplat::reg::HiveWritable(handle.hive);
    // A read-only hive still walks the path, so a missing key reports its own error before
    // ERROR_ACCESS_DENIED is given.
    return winplat::reg::RunTransaction(writable, [&](Store& store) {
        KeyId target = 0;
        DWORD s = winplat::reg::WalkKeyPath(store, handle.key, parts, &target);
        if (s != ERROR_SUCCESS)
            return s;
        return writable ? delete_key(store, target) : static_cast<DWORD>(ERROR_ACCESS_DENIED);
    });
}

// A key's values and subkeys, taken whole before anything is written, so
// that copying a key into its own subtree ends.
struct TreeNode {
    std::u16string name;
    std::vector<ValueRecord> values;
    std::vector<TreeNode> children;
};

// Fills node depth first and stops at the first failing list or child, returning that status. The
// node may then be partly filled, and SHCopyKeyW writes nothing in that case.
DWORD ReadTree(Store& store, KeyId key, TreeNode* node)
{
    DWORD status = store.ListValues(key, &node->values);
    if (status != ERROR_SUCCESS)
        return status;
    std::vector<KeyRecord> children;
    status = store.ListChildren(key, &children);
    for (size_t i = 0; status == ERROR_SUCCESS && i < children.size(); ++i) {
        // The child is appended before the recursion so that its name and contents land in the
        // same element. The recursion only grows that element's own vectors, so back() still
        // refers to it.
        node->children.emplace_back();
        node->children.back().name = children[i].name;
        status = ReadTree(store, children[i].id, &node->children.back());
    }
    return status;
}

// Writes a node's values before its children and merges into what already exists. A child that is
// present is reused, and a missing one is created only when may_create is set; otherwise the copy
// stops with ERROR_ACCESS_DENIED. Nothing is deleted, so values and subkeys found only in the
// destination remain.
DWORD WriteTree(Store& store, KeyId key, const TreeNode& node, bool may_create)
{
    DWORD status = ERROR_SUCCESS;
    for (size_t i = 0; status == ERROR_SUCCESS && i < node.values.size(); ++i) {
        const ValueRecord& v = node.values[i];
        status = store.SetValue(key, v.name, v.type, v.data.data(), v.data.size());
    }
    for (size_t i = 0; status == ERROR_SUCCESS && i < node.children.size(); ++i) {
        KeyId child = 0;
        status = store.FindChild(key, node.children[i].name, &child);
        if (status == ERROR_FILE_NOT_FOUND)
            status = may_create ? store.CreateChild(key, node.children[i].name, &child)
                                : static_cast<DWORD>(ERROR_ACCESS_DENIED);
        if (status == ERROR_SUCCESS)
            status = WriteTree(store, child, node.children[i], may_create);
    }
    return status;
}

}  // namespace

DWORD SHDeleteKeyW(HKEY key, LPCWSTR subkey)
{
    return DeleteKeyWith(key, subkey, [](Store& store, KeyId target) { return store.DeleteTree(target); });
}

DWORD SHDeleteEmptyKeyW(HKEY key, LPCWSTR subkey)
{
    return DeleteKeyWith(key, subkey, [](Store& store, KeyId target) {
        DWORD subkeys = 0, values = 0;
        // Example: a key with no subkeys and one value gives subkeys 0 and values 1, so it is kept
        // and ERROR_KEY_HAS_CHILDREN is returned.
        DWORD status = store.CountChildren(target, &subkeys, &values);
        if (status != ERROR_SUCCESS)
            return status;
        if (subkeys || values)
            return static_cast<DWORD>(ERROR_KEY_HAS_CHILDREN);
        return store.DeleteKey(target);
    });
}

LSTATUS SHCopyKeyW(HKEY source, LPCWSTR subkey, HKEY destination, DWORD reserved)
{
    KeyHandle from, to;
    // Both handles are resolved before the path is split, so a bad destination fails before the
    // source path is looked at.
    LSTATUS status = winplat::reg::ResolveKey(source, &from);
    if (status == ERROR_SUCCESS)
        status = winplat::reg::ResolveKey(destination, &to);
    if (status != ERROR_SUCCESS)
        return status;
    // Only the destination handle's access is checked here; the source handle is not checked for
    // query rights.
    if (!HasAccess(to, KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    std::vector<std::u16string> parts;
    status = winplat::reg::SplitKeyPath(subkey, &parts);
    if (status != ERROR_SUCCESS)
        return status;
    // may_create only decides whether WriteTree may create missing subkeys; it does not stop the
    // SetValue calls on keys that already exist.
    bool may_create = winplat::reg::HiveWritable(to.hive);
    return winplat::reg::RunTransaction(true, [&](Store& store) {
        KeyId top = 0;
        DWORD s = winplat::reg::WalkKeyPath(store, from.key, parts, &top);
        if (s == ERROR_SUCCESS)
            s = winplat::reg::CheckKeyExists(store, to.key);
        // The whole source tree is read before the first write. Copying A into A\B therefore
        // writes A's old contents once, instead of reading back the B just written.
        TreeNode tree;
        if (s == ERROR_SUCCESS)
            s = ReadTree(store, top, &tree);
        return s == ERROR_SUCCESS ? WriteTree(store, to.key, tree, may_create) : s;
    });
}
