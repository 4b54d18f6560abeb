#include "host/print/PrintJsonFault.h"

std::string PrintJsonFaultText(const std::string& what)
{
    std::string text = what;
    if (text.compare(0, 16, "[json.exception.") == 0) {
        const size_t end = text.find("] ");
        if (end != std::string::npos)
            text = text.substr(end + 2);
    }
    // A syntax error names its place before a colon; a number too large
    // for a double ("number overflow parsing '1e400'") has none.
    if (text.compare(0, 15, "parse error at ") == 0) {
        const size_t colon = text.find(": ");
        if (colon != std::string::npos)
            text = text.substr(colon + 2);
    }
    return text;
}
