#pragma once
// How often a text holds a piece, overlapping ones counted.
#include <cstddef>
#include <string>

namespace pdftest {

inline size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace pdftest
