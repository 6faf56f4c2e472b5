#pragma once

#include <QImage>

#include <memory>
#include <optional>

class PixelProgram;
class QThreadPool;

// Renders images through a prepared chain on the CPU: decodes sRGB to linear floats once,
// runs the chain on bands of rows across the context's own worker threads, and encodes back
// to sRGB once. Alpha is carried through unpremultiplied. RGB32, ARGB32, RGBX8888 and
// RGBA8888 images keep their format, other deep images come back as RGBA64 (RGBX64 without
// alpha), all others as ARGB32 (RGB32 without alpha).
class RenderContext
{
public:
    RenderContext();
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Absent for a null or empty image, or when the output cannot be allocated.
    std::optional<QImage> render(const PixelProgram& program, const QImage& image) const;

private:
    std::unique_ptr<QThreadPool> m_pool;
};
