/*
 * Wraps the outcome code of a long operation; since the constructor is implicit, a plain code such
 * as LResult::kCancelled converts to an LResult and compares by code alone.
 */
#pragma once
// LResult: how a long operation ended: 0 done, 1 cancelled, 2 failed.
#include <cstdint>

class LResult
{
public:
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kCancelled = 1;
    static constexpr int32_t kFailed = 2;

    constexpr LResult(int32_t code) : code_(code) {}

    constexpr int32_t GetCode() const { return code_; }
    constexpr bool operator==(const LResult& other) const { return code_ == other.code_; }
    constexpr bool operator!=(const LResult& other) const { return code_ != other.code_; }

private:
    int32_t code_;
};
