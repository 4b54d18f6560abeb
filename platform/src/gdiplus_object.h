#pragma once
// What every GDI+ object of the platform shares: the running check that the
// flat API makes first, and the live count per kind behind the test hooks.
#include <new>

#include "winplat/gdiplus_base.h"
#include "winplat/testing.h"

namespace winplat {
namespace gdiplus {

using Kind = winplat::test::GdiplusObjectKind;

// True while at least one start-up is not shut down.
bool IsRunning();

// Ok while GDI+ runs, else GdiplusNotInitialized: the first check of every
// flat function but the deletions.
inline Gdiplus::Status CheckRunning() { return IsRunning() ? Gdiplus::Ok : Gdiplus::GdiplusNotInitialized; }

// False when a test has asked this creation of the kind to fail.
bool MayCreate(Kind kind);

// An image disposed of while GDI+ is not running (a test hook counts them).
void CountLateDisposal();

void CountCreated(Kind kind);
void CountDeleted(Kind kind);

// A member that keeps one object of its kind counted for its lifetime.
template <Kind K>
class LiveObject
{
public:
    LiveObject() { CountCreated(K); }
    ~LiveObject() { CountDeleted(K); }
    LiveObject(const LiveObject&) { CountCreated(K); }
    LiveObject& operator=(const LiveObject&) = default;
};

// A getter of the flat API: the common checks, then one field copied out.
template <typename Object, typename T>
Gdiplus::Status ReadField(const Object* object, T* out, T Object::*field)
{
    if (Gdiplus::Status s = CheckRunning(); s != Gdiplus::Ok)
        return s;
    if (!object || !out)
        return Gdiplus::InvalidParameter;
    *out = object->*field;
    return Gdiplus::Ok;
}

// Allocates a new object of a counted kind, unless a test makes it fail.
template <typename T, typename... Args>
T* NewObject(Kind kind, Args&&... args)
{
    if (!MayCreate(kind))
        return nullptr;
    return new (std::nothrow) T(static_cast<Args&&>(args)...);
}

}  // namespace gdiplus
}  // namespace winplat
