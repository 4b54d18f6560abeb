// Saving an image into a COM stream: the encoder is chosen by CLSID, its
// parameters read, and the stream held for the call only.
#include "gdiplus_encoders.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

// The parameters the chosen encoder takes; any other category is ignored.
Status ReadParameters(const EncoderUse& encoder, const EncoderParameters* parameters, EncodeSettings& settings)
{
    if (!parameters)
        return Ok;
    for (UINT i = 0; i < parameters->Count; ++i) {
        const EncoderParameter& p = parameters->Parameter[i];
        if (p.Guid == EncoderQuality && encoder.takesQuality) {
            if (p.Type != EncoderParameterValueTypeLong || p.NumberOfValues != 1 || !p.Value)
                return InvalidParameter;
            ULONG quality = *static_cast<const ULONG*>(p.Value);
            if (quality > 100)
                return InvalidParameter;
            settings.quality = quality;
        }
    }
    return Ok;
}

}  // namespace

namespace winplat {
namespace gdiplus {

bool WriteToStream(IStream* stream, const void* data, size_t size)
{
    constexpr size_t kMostPerCall = size_t(1) << 30;
    const BYTE* at = static_cast<const BYTE*>(data);
    while (size > 0) {
        ULONG chunk = static_cast<ULONG>(size < kMostPerCall ? size : kMostPerCall);
        ULONG written = 0;
        if (FAILED(stream->Write(at, chunk, &written)) || written != chunk)
            return false;
        at += chunk;
        size -= chunk;
    }
    return true;
}

}  // namespace gdiplus
}  // namespace winplat

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* clsidEncoder,
                                    const EncoderParameters* encoderParams)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    const BitmapObject* bitmap = AsBitmapObject(image);
    if (!bitmap || !stream || !clsidEncoder)
        return InvalidParameter;
    const EncoderUse* encoder = FindEncoder(*clsidEncoder);
    if (!encoder)
        return UnknownImageFormat;
    EncodeSettings settings;
    if (Status s = ReadParameters(*encoder, encoderParams, settings); s != Ok)
        return s;
    if (!encoder->encode)
        return NotImplemented;
    stream->AddRef();
    Status status = encoder->encode(*bitmap, stream, settings);
    stream->Release();
    return status;
}

}  // namespace DllExports
}  // namespace Gdiplus
