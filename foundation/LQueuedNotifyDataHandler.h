#pragma once
// LQueuedNotifyDataHandler: a hidden window that carries notifications from
// any thread to the thread that made it, whose message loop runs OnNotify.
// A notification is a code with a copy of some bytes (PostData) or with a
// number (PostCode, PostCodeValue).
//
// The copied bytes travel in a heap block that belongs to the message: the
// window procedure frees it after OnNotify returns, a poster whose post
// fails frees it, and Close frees the blocks still queued without handling
// them. Make, close and destroy the object on the window's thread; the
// posts may come from any thread while it exists.
#include <cstdint>

#include "winplat/types.h"

class LQueuedNotifyDataHandler
{
public:
    // data: the copied bytes and their size, or null with a value.
    virtual void OnNotify(uint32_t code, const unsigned char* data, uint64_t sizeOrValue) = 0;

    // Copies size bytes of data into a block and posts it with the code;
    // false when there is no window, no memory or the post failed.
    bool PostData(uint32_t code, const void* data, uint64_t size);
    bool PostCode(uint32_t code);
    bool PostCodeValue(uint32_t code, uint64_t value);

    // Frees the queued blocks unhandled and destroys the window.
    void Close();

    HWND window = nullptr;

protected:
    // Registers the window class (once per module) and makes the window.
    LQueuedNotifyDataHandler();
    ~LQueuedNotifyDataHandler();
    LQueuedNotifyDataHandler(const LQueuedNotifyDataHandler&) = delete;
    LQueuedNotifyDataHandler& operator=(const LQueuedNotifyDataHandler&) = delete;
};
