#pragma once
// The text operation of a job file (docs/job-format.md, "Text"): one line
// of text at its cell's top left in a logical font, with its colour, an
// optional background and opaque rectangle, clip and glyph-index form,
// turned into the page program's DrvTextOut call. Its row is in the
// operation table of PrintJobOps.cpp.
#include <string>

#include <nlohmann/json.hpp>

#include "host/unidrv/UnidrvPageProgram.h"

bool ReadPrintText(const nlohmann::json& op, UnidrvPageProgram* program, std::string* error);
