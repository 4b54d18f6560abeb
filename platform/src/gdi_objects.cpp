// The object table, the live counts and the stock objects.
#include "gdi_objects.h"

#include "gdi_font_realized.h"

#include <atomic>
#include <cstdint>
#include <unordered_map>

namespace winplat {
namespace gdi {
namespace {

// One live counter per object kind, indexed by the kind's value, so the array reaches exactly as
// far as Kind::Font.
constexpr int kKinds = static_cast<int>(Kind::Font) + 1;
// One call counter per counted GDI call, indexed by the call's value up to DrawText.
constexpr int kCalls = static_cast<int>(winplat::test::GdiCall::DrawText) + 1;

struct Table {
    std::recursive_mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
    // Handles start high and step by 16, so they look like no small
    // integer and no pointer a caller might confuse with them.
    uintptr_t next = 0x10000;
    // Only objects that are not stock are counted. The counters are atomic so the test hooks below
    // can read them without taking the lock.
    std::atomic<size_t> live[kKinds] = {};
    std::atomic<size_t> calls[kCalls] = {};
};

Table& TheTable()
{
    // The table is allocated once and never deleted, so handles can still be looked up while other
    // statics are being destroyed.
    static Table* table = new Table;  // outlives every static destructor
    return *table;
}

}  // namespace

std::recursive_mutex& TableLock() { return TheTable().lock; }

// A null object gets a null handle and uses no handle value. Otherwise the first handle is 0x10000
// and the next is 0x10010, because next only grows.
HANDLE Enter(std::shared_ptr<Object> object)
{
    if (!object)
        return nullptr;
    Table& table = TheTable();
    std::lock_guard<std::recursive_mutex> guard(table.lock);
    uintptr_t value = table.next;
    table.next += 16;
    table.objects[value] = object;
    // Stock objects are entered but left out of the live count; Remove makes the same test, so the
    // counts stay balanced.
    if (!object->stock)
        ++table.live[static_cast<int>(object->kind)];
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<Object> Find(HANDLE handle)
{
    Table& table = TheTable();
    std::lock_guard<std::recursive_mutex> guard(table.lock);
    // A handle the table never gave, or has already removed, finds nothing. The kind is not
    // checked here; FindAs does that.
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

// Removing an unknown handle does nothing. Erasing drops only the table's reference, so a caller
// still holding the shared_ptr from Find keeps the object alive.
void Remove(HANDLE handle)
{
    Table& table = TheTable();
    std::lock_guard<std::recursive_mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.objects.end())
        return;
    if (!it->second->stock)
        --table.live[static_cast<int>(it->second->kind)];
    table.objects.erase(it);
}

std::shared_ptr<SizedFace> FontFace(HFONT handle)
{
    std::shared_ptr<Font> font = FindAs<Font>(handle, Kind::Font);
    if (!font)
        return nullptr;
    std::lock_guard<std::mutex> guard(font->lock);
    // The face is opened at most once per font, under the font's own mutex. A failure is
    // remembered, so later calls answer null without trying again.
    if (!font->face && !font->openFailed) {
        font->face = RealizeFont(font->logfont);
        font->openFailed = !font->face;
    }
    return font->face;
}

std::shared_ptr<SizedFace> SelectedFace(HDC handle)
{
    // The DC's font handle is read under the table lock, and the face is opened only after that
    // lock's scope has closed.
    HGDIOBJ font = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(TableLock());
        std::shared_ptr<DC> dc = FindDC(handle);
        if (!dc)
            return nullptr;
        font = dc->font;
    }
    return FontFace(static_cast<HFONT>(font));
}

std::shared_ptr<Bitmap> TargetBitmap(const DC& dc)
{
    // A DC that is not a memory DC draws into no bitmap here. A memory DC whose selected bitmap is
    // stock draws into none either.
    if (!dc.memory)
        return nullptr;
    std::shared_ptr<Bitmap> bitmap = FindAs<Bitmap>(dc.bitmap, Kind::Bitmap);
    if (!bitmap || bitmap->stock)
        return nullptr;
    // What the application wrote into a DIB section's memory counts.
    LoadDibPixels(*bitmap);
    return bitmap;
}

// The increment is atomic and takes no lock.
void CountCall(winplat::test::GdiCall call) { ++TheTable().calls[static_cast<int>(call)]; }

}  // namespace gdi

namespace test {

size_t CountLiveGdiObjects(GdiObjectKind kind) { return gdi::TheTable().live[static_cast<int>(kind)]; }

size_t CountGdiCalls(GdiCall call) { return gdi::TheTable().calls[static_cast<int>(call)]; }

void ResetGdiCallCounts()
{
    // Only the call counts are reset; the live object counts are left as they are.
    for (auto& count : gdi::TheTable().calls)
        count = 0;
}

}  // namespace test
}  // namespace winplat
