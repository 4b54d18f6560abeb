#pragma once
// UTF-8 and UTF-16 conversions for the platform's own use (paths, registry
// names, console output). Ill-formed input becomes U+FFFD.
#include <string>

#include "winplat/types.h"

namespace winplat {

std::string ToUtf8(const WCHAR* text, size_t length);
inline std::string ToUtf8(const std::u16string& text) { return ToUtf8(text.data(), text.size()); }
std::string ToUtf8(const WCHAR* text);  // NUL-terminated; null gives ""

std::u16string FromUtf8(const char* text, size_t length);
inline std::u16string FromUtf8(const std::string& text) { return FromUtf8(text.data(), text.size()); }

}  // namespace winplat
