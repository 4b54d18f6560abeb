#pragma once
// Thread message queues: posting, peeking, getting and dispatching messages,
// and the wait that also wakes on new input.
//
// A thread has a message queue from its first call of PeekMessageW,
// GetMessageW, PostQuitMessage or MsgWaitForMultipleObjects until it ends;
// messages posted to a thread without one are refused, as on Windows.
#include "winplat/sync.h"
#include "winplat/types.h"

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // tick count when posted
    POINT pt;    // always 0, 0: there is no pointer
    DWORD lPrivate;
} MSG, *PMSG, *LPMSG;
static_assert(sizeof(MSG) == 48 && offsetof(MSG, wParam) == 16 && offsetof(MSG, time) == 32 &&
                  offsetof(MSG, pt) == 36,
              "MSG layout of 64-bit Windows");

#define WM_NULL 0x0000
#define WM_QUIT 0x0012
#define WM_USER 0x0400
#define WM_APP 0x8000

// PeekMessageW options.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Kinds of queue input, for the wake mask of MsgWaitForMultipleObjects.
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_RAWINPUT 0x0400
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY | QS_RAWINPUT)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)

// Posts a message without a window to a thread's queue. Fails with
// ERROR_INVALID_THREAD_ID when the thread has no queue and with
// ERROR_NOT_ENOUGH_QUOTA when 10000 posted messages are already waiting.
BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam);

// Looks at the calling thread's queue for the oldest posted message that
// matches: window null takes any message, (HWND)-1 only messages without a
// window, any other only that window's; a range of 0, 0 takes every message.
// When none matches and PostQuitMessage was called, WM_QUIT (wParam = the
// exit code) is answered for the null and (HWND)-1 filters. PM_REMOVE takes
// the message out of the queue. Answers FALSE when nothing is waiting.
// Looking at the queue makes its present input old for
// MsgWaitForMultipleObjects.
BOOL PeekMessageW(LPMSG message, HWND window, UINT filter_min, UINT filter_max, UINT remove);

// As PeekMessageW with PM_REMOVE, but waits until a message arrives.
// Answers 0 for WM_QUIT, -1 when message is null, else 1.
BOOL GetMessageW(LPMSG message, HWND window, UINT filter_min, UINT filter_max);

// Asks the calling thread's message loop to end: WM_QUIT comes once the
// posted messages have been taken.
void PostQuitMessage(int exit_code);

// Answers FALSE: no keyboard input reaches the platform, so no character
// messages are ever made.
BOOL TranslateMessage(const MSG* message);

// Hands a window's message to its window procedure and answers its result.
// Messages without a window are not dispatched (0).
LRESULT DispatchMessageW(const MSG* message);

// Waits as WaitForMultipleObjects for up to 63 handles (64 or more fail with
// ERROR_INVALID_PARAMETER; none is allowed), and also ends when input of a
// kind in wake_mask arrives that is new since the thread last looked at its
// queue (PeekMessageW, GetMessageW, or this wait reporting it): the answer is
// then WAIT_OBJECT_0 + count. The input is not removed. Waiting for all, the
// wait ends when every object is signalled and input has arrived, and
// answers WAIT_OBJECT_0.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds,
                                DWORD wake_mask);
