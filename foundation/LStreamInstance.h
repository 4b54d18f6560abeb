#pragma once
// The forms of the library's streams that callers make, as locals: a
// stream lives as long as the local, and its COM references must all be
// returned before the local goes (LComStream.h).
//
//   LFileStreamInstance stream;
//   if (stream.GetFile().Create(path, 3000))
//       encoder(&stream);  // takes and returns references
#include "foundation/LFileStream.h"
#include "foundation/LMemoryReadStream.h"
#include "foundation/LMemoryWriteStream.h"

template <typename Stream>
class LStreamInstance final : public Stream
{
public:
    LStreamInstance() = default;
    ~LStreamInstance() override = default;
};

typedef LStreamInstance<LFileStream> LFileStreamInstance;
typedef LStreamInstance<LMemoryReadStream> LMemoryReadStreamInstance;
typedef LStreamInstance<LMemoryWriteStream> LMemoryWriteStreamInstance;
