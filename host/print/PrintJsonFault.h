#pragma once
// The words of a JSON parser's fault without the parser's own frame: its
// exception's name ("[json.exception.parse_error.101] ") and its place
// ("parse error at line 1, column 2: "), which the job and answers readers
// give in their own form (file:line:column).
#include <string>

std::string PrintJsonFaultText(const std::string& what);
