#pragma once
// LGdiplusSession: GDI+ running for the life of the object, with the class
// identifiers of the JPEG, GIF, TIFF and PNG encoders at hand. The PDF
// writer's driver layer holds one for the life of a document; the page-image
// saver and the JPEG encoders make one in their own frame for one call.
//
// Each session starts GDI+ with a start-up token of its own and hands that
// token back when it ends, so GDI+ runs while any session lives: a session
// made while another is alive fills its own table, and its end leaves the
// other's GDI+ running. The start-up's status is not examined: when GDI+
// does not start, the table stays all zero and the later Bitmap creation
// or Save fails. Sessions belong to the thread that renders the job.
#include "winplat/gdiplus.h"
#include "winplat/guid.h"
#include "winplat/types.h"

class LGdiplusSession
{
public:
    // Indexes of the encoder table.
    enum Encoder { kJpeg = 0, kGif = 1, kTiff = 2, kPng = 3, kEncoderCount = 4 };

    // Starts GDI+ (version 1, no debug callback, background thread and
    // external codecs not suppressed) and fills the table from the encoders
    // it offers, matched by their FormatDescription ("JPEG", "GIF", "TIFF",
    // "PNG", exact), a later match overwriting an earlier one.
    LGdiplusSession();
    // Shuts GDI+ down with this session's token.
    virtual ~LGdiplusSession();
    LGdiplusSession(const LGdiplusSession&) = delete;
    LGdiplusSession& operator=(const LGdiplusSession&) = delete;

    // The encoder's class identifier (index an Encoder value); all zero when
    // GDI+ offers no encoder for the format, and for an index outside the
    // table.
    const CLSID& GetEncoder(int index) const;

private:
    void FillEncoders();

    CLSID encoders[kEncoderCount] = {};
    ULONG_PTR token = 0;
};
