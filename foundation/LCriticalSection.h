/*
 * Wraps a CRITICAL_SECTION that lives from construction to destruction, so it must outlive every
 * lock and thread using it. LCriticalSectionLock enters in its constructor and leaves in its
 * destructor, which pairs each Enter with one Leave on every exit from the scope.
 */
#pragma once
// LCriticalSection: a recursive lock within the process; LCriticalSectionLock
// holds one for a scope.
#include "winplat/sync_locks.h"

class LCriticalSection
{
public:
    LCriticalSection() { InitializeCriticalSection(&section_); }
    ~LCriticalSection() { DeleteCriticalSection(&section_); }
    LCriticalSection(const LCriticalSection&) = delete;
    LCriticalSection& operator=(const LCriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&section_); }
    void Leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class LCriticalSectionLock
{
public:
    explicit LCriticalSectionLock(LCriticalSection* section) : section_(section) { section_->Enter(); }
    ~LCriticalSectionLock() { section_->Leave(); }
    LCriticalSectionLock(const LCriticalSectionLock&) = delete;
    LCriticalSectionLock& operator=(const LCriticalSectionLock&) = delete;

private:
    LCriticalSection* section_;
};
