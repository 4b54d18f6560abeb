#pragma once
// Papers as the print host's users name them: a paper-size table id (1..22)
// or its short or display name ("a4", "usletter", "Letter"), letter case
// ignored; and the paper the Unidrv stand-in lays a page out on.
#include <cstdint>
#include <string>

#include "host/unidrv/UnidrvHostOptions.h"

// The table id of a name or of a decimal id in 1..22; 0 when it names none.
int32_t FindPrintPaper(const std::string& text);
// The paper of a table id (1..22) at 288 dpi, upright, with its DEVMODE
// paper code (DMPAPER_USER for a size DEVMODE has no code of).
UnidrvPaper GetPrintPaper(int32_t paperId);
// The short names of the table's papers, for messages: "a0, a1, ...".
std::string ListPrintPapers();
// A4, the paper of pages that name none.
constexpr int32_t kPrintDefaultPaper = 5;
