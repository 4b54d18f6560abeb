#include "host/unidrv/UnidrvBandMask.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

UnidrvBandMask::~UnidrvBandMask() { Release(); }

void UnidrvBandMask::Release()
{
    if (context_)
        cairo_destroy(context_);
    if (surface_)
        cairo_surface_destroy(surface_);
    context_ = nullptr;
    surface_ = nullptr;
    width_ = height_ = stride_ = 0;
}

cairo_t* UnidrvBandMask::Begin(LONG width, LONG height, const RECTL& box)
{
    if (width > width_ || height > height_ || !context_) {
        LONG w = std::max(width, width_), h = std::max(height, height_);
        Release();
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            Release();
            return nullptr;
        }
        context_ = cairo_create(surface_);
        if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
            Release();
            return nullptr;
        }
        cairo_set_antialias(context_, CAIRO_ANTIALIAS_NONE);
        width_ = w;
        height_ = h;
        stride_ = cairo_image_surface_get_stride(surface_);
    }
    BYTE* pixels = Pixels();
    for (LONG y = box.top; y < box.bottom; ++y)
        memset(pixels + static_cast<LONG_PTR>(y) * stride_ + box.left, 0, static_cast<size_t>(box.right - box.left));
    Touched(box);
    cairo_save(context_);
    cairo_new_path(context_);
    // Cairo cuts edges to its limits with rounding, so that the same shape
    // in another box could differ along its edges. Bands are as wide as the
    // page: clipped to whole rows of the band, cairo cuts a shape at the
    // same places whatever the band.
    cairo_rectangle(context_, 0, box.top, width, box.bottom - box.top);
    cairo_clip(context_);
    cairo_set_source_rgba(context_, 0, 0, 0, 1);
    return context_;
}

bool UnidrvBandMask::End()
{
    if (!context_)
        return false;
    cairo_restore(context_);
    cairo_surface_flush(surface_);
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        Release();
        return false;
    }
    return true;
}

BYTE* UnidrvBandMask::Pixels()
{
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

void UnidrvBandMask::Touched(const RECTL& box)
{
    cairo_surface_mark_dirty_rectangle(surface_, box.left, box.top, box.right - box.left, box.bottom - box.top);
}
