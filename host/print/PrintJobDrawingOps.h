#pragma once
// The path operations of a job file (docs/job-format.md, "Paths"): filled,
// stroked, stroked-and-filled paths and lines, with their pen, fill mode,
// mix, opacity and clip, turned into the page program's DrvFillPath,
// DrvStrokePath, DrvStrokeAndFillPath and DrvLineTo calls. Their rows are in
// the operation table of PrintJobOps.cpp.
#include <string>

#include <nlohmann/json.hpp>

#include "host/unidrv/UnidrvPageProgram.h"

bool ReadPrintFillPath(const nlohmann::json& op, UnidrvPageProgram* program, std::string* error);
bool ReadPrintStrokePath(const nlohmann::json& op, UnidrvPageProgram* program, std::string* error);
bool ReadPrintStrokeAndFillPath(const nlohmann::json& op, UnidrvPageProgram* program, std::string* error);
bool ReadPrintLine(const nlohmann::json& op, UnidrvPageProgram* program, std::string* error);

// The optional "clip" field every drawing operation shares: {"rects": [[x,
// y, width, height], ...]} or {"path": segments}; none leaves the clip.
bool ReadPrintClip(const nlohmann::json& op, UnidrvClip* clip, std::string* error);

// The optional "mix" field: "copy-pen" when absent.
bool ReadPrintMix(const nlohmann::json& op, MIX* mix, std::string* error);
