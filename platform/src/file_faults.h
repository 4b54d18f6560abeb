#pragma once
// Faults that tests ask the file functions to show (winplat/testing.h).
#include "winplat/types.h"

namespace winplat {

// How many of `wanted` bytes a read or write may move before its fault, in
// *allowed; returns the error to fail with after them, or ERROR_SUCCESS.
// The bytes that did move are then counted with CountWritten / CountRead.
DWORD WriteAllowance(DWORD wanted, DWORD* allowed);
DWORD ReadAllowance(DWORD wanted, DWORD* allowed);
void CountWritten(DWORD bytes);
void CountRead(DWORD bytes);

// The error a seek fails with now, or ERROR_SUCCESS.
DWORD TakeSeekFault();
// The error an open fails with now, or ERROR_SUCCESS.
DWORD TakeOpenFault();

}  // namespace winplat
