#pragma once
// The registry of live graphics-engine objects. Every object the engine
// hands out is entered here under the address of its public structure (or,
// for an object known only by handle, under its handle value) with its kind
// and its owner, so that each service can refuse a pointer it did not make
// or has freed instead of reading through it. Lookups take a lock; the
// objects themselves are used by one device at a time, as the DDI requires.
#include <cstddef>

#include "winplat/testing.h"
#include "winplat/types.h"

namespace winplat {
namespace engine {

using Kind = winplat::test::EngineObjectKind;

// Who may free an object: its maker through the builders, the driver
// through EngDeletePath, or only the engine object that contains it.
enum class Owner { Caller, Driver, Engine };

// Enters an object under a key (the address of its public structure or its
// handle value). An object may have more than one key; the first one
// entered counts it as live.
void EnterObject(const void* key, Kind kind, Owner owner, void* object);

// The object entered under key, or null when key is unknown or of another
// kind.
void* FindObject(const void* key, Kind kind);

template <typename T>
T* Find(const void* key)
{
    return key ? static_cast<T*>(FindObject(key, T::kKind)) : nullptr;
}

// Removes the key when it is of the given kind and, unless owner is null,
// of that owner; returns the object, or null when nothing was removed.
void* RemoveObject(const void* key, Kind kind, const Owner* owner);

template <typename T>
T* Remove(const void* key, Owner owner)
{
    return key ? static_cast<T*>(RemoveObject(key, T::kKind, &owner)) : nullptr;
}

template <typename T>
T* RemoveAnyOwner(const void* key)
{
    return key ? static_cast<T*>(RemoveObject(key, T::kKind, nullptr)) : nullptr;
}

// Removes an object its maker owns and frees it, with free_object when it
// holds more than delete frees. FALSE when key is not such an object.
template <typename T>
BOOL DeleteCallerObject(const void* key, void (*free_object)(T*) = nullptr)
{
    T* object = Remove<T>(key, Owner::Caller);
    if (!object)
        return FALSE;
    if (free_object)
        free_object(object);
    else
        delete object;
    return TRUE;
}

// A handle value no object has had, never null.
void* NewHandleValue();

// Unique numbers for the iUniq members of surfaces, clips and fonts.
ULONG NextUniqueNumber();

// The batch limit of the enumerations (0: none) and the failure switch of
// the creating services, both set by the test hooks.
ULONG BatchLimit();
bool CreationFails();
// Set by the test hook: STROBJ_bEnum answers DDI_ERROR.
bool StringEnumerationFails();

}  // namespace engine
}  // namespace winplat
