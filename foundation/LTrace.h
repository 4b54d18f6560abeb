#pragma once
// LTrace: where the library's failure texts go ("LFile::Tell64 Failed - ",
// ...). It writes nowhere and changes nothing: failures are reported by
// the results of the functions that trace them, and failures on the road of
// a print job stay silent.

// text: narrow, NUL-terminated; may be null.
void LTrace(const char* text);
