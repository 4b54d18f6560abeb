/*
 * Notifications reach OnNotify on the thread that owns the hidden window. PostData copies the
 * bytes into a heap block that begins with an 8-byte size and posts WM_USER with the code and the
 * block. PostCodeValue posts WM_USER + 1 with the code and the value. The window procedure unpacks
 * either message and calls the handler read from the window's user data. Close drains the queued
 * WM_USER blocks unhandled before destroying the window, so no block is leaked.
 */
#include "foundation/LQueuedNotifyDataHandler.h"

#include <cstring>
#include <new>

#include "foundation/LNotifyWindow.h"
#include "winplat/messages.h"
#include "winplat/window_classes.h"
#include "winplat/windows.h"

namespace {

const WCHAR kClassName[] = u"LQueuedNotifyDataHandler";
// The block: its data size as 8 bytes, then the data.
constexpr uint64_t kBlockHeader = 8;

void FreeBlock(LPARAM block) { delete[] reinterpret_cast<unsigned char*>(block); }

LRESULT CALLBACK NotifyWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Messages below WM_USER are the window's ordinary system messages; only the two notification
    // messages are handled here.
    if (message < WM_USER)
        return DefWindowProcW(window, message, wparam, lparam);
    auto* handler = reinterpret_cast<LQueuedNotifyDataHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_USER) {
        // The block is the message's even when nobody handles it.
        auto* block = reinterpret_cast<unsigned char*>(lparam);
        if (handler && block) {
            uint64_t size;
            std::memcpy(&size, block, sizeof size);
            handler->OnNotify(static_cast<uint32_t>(wparam), block + kBlockHeader, size);
        }
        // The block is freed after OnNotify returns, so a handler must copy any bytes it wants to
        // keep.
        FreeBlock(lparam);
    } else if (message == WM_USER + 1 && handler) {
        handler->OnNotify(static_cast<uint32_t>(wparam), nullptr, static_cast<uint64_t>(lparam));
    }
    return 0;
}

}  // namespace

LQueuedNotifyDataHandler::LQueuedNotifyDataHandler()
{
    window = LCreateNotifyWindow(kClassName, &NotifyWindowProcedure, nullptr, this);
}

LQueuedNotifyDataHandler::~LQueuedNotifyDataHandler() { Close(); }

bool LQueuedNotifyDataHandler::PostData(uint32_t code, const void* data, uint64_t size)
{
    // This check keeps size + 8 from wrapping when it is cast to size_t; on 32 bits, for example,
    // a size of 0xFFFFFFFC would otherwise allocate only 4 bytes.
    if (!window || size > SIZE_MAX - kBlockHeader)
        return false;
    auto* block = new (std::nothrow) unsigned char[static_cast<size_t>(size + kBlockHeader)];
    if (!block)
        return false;
    std::memcpy(block, &size, sizeof size);
    if (data && size)
        std::memcpy(block + kBlockHeader, data, static_cast<size_t>(size));
    if (!PostMessageW(window, WM_USER, code, reinterpret_cast<LPARAM>(block))) {
        delete[] block;
        return false;
    }
    return true;
}

bool LQueuedNotifyDataHandler::PostCode(uint32_t code) { return PostCodeValue(code, 0); }

bool LQueuedNotifyDataHandler::PostCodeValue(uint32_t code, uint64_t value)
{
    return window && PostMessageW(window, WM_USER + 1, code, static_cast<LPARAM>(value));
}

void LQueuedNotifyDataHandler::Close()
{
    if (!window)
        return;
    MSG message;
    while (PeekMessageW(&message, window, WM_USER, WM_USER, PM_REMOVE))
        FreeBlock(message.lParam);
    DestroyWindow(window);
    window = nullptr;
}
