#pragma once
// The drawing operations of a job file's pages: one table from an "op" name
// to the function that reads its fields and adds what it draws to the
// page's program. Coordinates in a job file are points (1/72 in) from the
// page's top left; the page program takes device units of 288 dpi.
//
// To add an operation: write its reader in PrintJobOps.cpp (or a file of
// its own beside it), give it a row of kPrintJobOps, and document it in
// docs/job-format.md. A reader answers false with *error naming the field
// that is wrong; the job reader adds the page and the operation.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "host/unidrv/UnidrvPageProgram.h"

typedef bool (*PrintJobOpReader)(const nlohmann::json& op, UnidrvPageProgram* program, std::string* error);

class PrintImageCache;

// What a reader of an operation that names files needs: the folder the
// job's relative file names start from ("" or ending in '/'), and the job's
// decoded images, which its operations share (never null).
struct PrintJobOpContext {
    std::string folder;
    PrintImageCache* images = nullptr;
};
typedef bool (*PrintJobFileOpReader)(const nlohmann::json& op, const PrintJobOpContext& context,
                                     UnidrvPageProgram* program, std::string* error);

// An operation's row: read, or readWithFiles for an operation that may
// name files (images, pattern brushes).
struct PrintJobOp {
    const char* name;
    PrintJobOpReader read;
    PrintJobFileOpReader readWithFiles = nullptr;
};

// The row of an operation name; null for a name the table does not hold.
const PrintJobOp* FindPrintJobOp(const std::string& name);
// The names of the table, for messages: "fill-rect, ...".
std::string ListPrintJobOps();

// "fill-rect" without files: a solid rectangle.
bool ReadPrintFillRect(const nlohmann::json& op, UnidrvPageProgram* program, std::string* error);

// ---- Helpers for the readers ------------------------------------------------

// Points to device units, rounded to the nearest unit; a coordinate beyond
// kPrintLargestPoints (far outside any paper) is held there, as a LONG of
// device units holds it.
constexpr double kPrintLargestPoints = 5e8;
LONG PrintPointsToDevice(double points);
// The number field key of op; false, with *error saying so, when it is
// missing or not a finite number.
bool ReadPrintNumber(const nlohmann::json& op, const char* key, double* value, std::string* error);
// A whole number from 0 to largest, written with or without a fraction of
// zero (JSON's 5 and 5.0 are one number), into *number; false for anything
// else. largest stays well below 2^53, where doubles still hold every whole
// number.
bool ReadPrintWholeNumber(const nlohmann::json& value, uint64_t largest, uint64_t* number);
// The colour field key of op, "#RRGGBB", as a COLORREF (red in the low
// byte); false with *error when it is missing or not of that form.
bool ReadPrintColour(const nlohmann::json& op, const char* key, COLORREF* colour, std::string* error);
// The text of value in lower case, "" when it is not a text: the format's
// names (operations, segments, mixes, modes, caps, ...) are taken in any
// letter case, as paper and raster-operation names are.
std::string ReadPrintName(const nlohmann::json& value);
// False, with *error naming it, when op has a field that is not in the
// null-ended list known ("op" is always known).
bool CheckPrintFields(const nlohmann::json& op, const char* const* known, std::string* error);
