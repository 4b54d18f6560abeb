#pragma once
// LStringAWriter: the formatting engines' sink that writes bytes into an
// LStringA, growing it fourfold (LStringBufferWriter.h). Overwrite mode
// unless append is asked for.
#include "foundation/LStringA.h"
#include "foundation/LStringBufferWriter.h"

class LStringAWriter : public LStringBufferWriter<char>
{
public:
    explicit LStringAWriter(LStringA& target, LWriteMode mode = LWriteMode::kOverwrite)
        : LStringBufferWriter<char>(target, mode)
    {
    }
};
