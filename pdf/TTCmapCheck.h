#pragma once
// TTIsSoundCmap: whether a 'cmap' table holds together by its format, so
// that a font reader can take it as it is written into a subset: a
// version-0 header with at least one encoding record, every record's
// subtable within the table and its declared length too; for the subtables
// that map Unicode and symbols (formats 4 and 12) also their arrays within
// their length, their segments or groups in rising order without overlap,
// ending as the format asks, and every glyph they map below glyphCount.
// The search hints of format 4 (searchRange and its companions) are not
// judged: readers work them out themselves.
#include <cstdint>

bool TTIsSoundCmap(const unsigned char* cmap, uint64_t length, uint64_t glyphCount);
