#pragma once
// The raster operations of a job file (docs/job-format.md, "Images and
// brushes"): copy-bits, bit-blt, stretch-blt, plg-blt, alpha-blend,
// transparent-blt, gradient-fill and paint, and the brushes (solid, hatch,
// pattern) of fill-rect, fill-path, paint and bit-blt. Image and pattern
// files are named relative to the job's folder and read when the page is
// read; a file that cannot be read is an error of the operation naming it.
#include <string>

#include <nlohmann/json.hpp>

#include "host/print/PrintJobOps.h"

bool ReadPrintCopyBits(const nlohmann::json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                       std::string* error);
bool ReadPrintBitBlt(const nlohmann::json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                     std::string* error);
bool ReadPrintStretchBlt(const nlohmann::json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                         std::string* error);
bool ReadPrintPlgBlt(const nlohmann::json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                     std::string* error);
bool ReadPrintAlphaBlend(const nlohmann::json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                         std::string* error);
bool ReadPrintTransparentBlt(const nlohmann::json& op, const PrintJobOpContext& context,
                             UnidrvPageProgram* program, std::string* error);
bool ReadPrintGradientFill(const nlohmann::json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                           std::string* error);
bool ReadPrintPaint(const nlohmann::json& op, const PrintJobOpContext& context, UnidrvPageProgram* program,
                    std::string* error);
// fill-rect and fill-path with a "brush" in place of their "colour".
bool ReadPrintFillRectWithBrush(const nlohmann::json& op, const PrintJobOpContext& context,
                                UnidrvPageProgram* program, std::string* error);
bool ReadPrintFillPathWithBrush(const nlohmann::json& op, const PrintJobOpContext& context,
                                UnidrvPageProgram* program, std::string* error);

// The "brush" field: {"colour": c}, {"hatch": style, "colour": c,
// "background": c} or {"pattern": file}.
bool ReadPrintBrush(const nlohmann::json& field, const PrintJobOpContext& context, UnidrvBrush* brush,
                    std::string* error);
