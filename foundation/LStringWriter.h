#pragma once
// LStringWriter: the formatting engines' sink that writes UTF-16 units into
// an LString, growing it fourfold (LStringBufferWriter.h). Overwrite mode
// unless append is asked for.
#include "foundation/LString.h"
#include "foundation/LStringBufferWriter.h"

class LStringWriter : public LStringBufferWriter<WCHAR>
{
public:
    explicit LStringWriter(LString& target, LWriteMode mode = LWriteMode::kOverwrite)
        : LStringBufferWriter<WCHAR>(target, mode)
    {
    }
};
