#pragma once

#include <QImage>

#include <memory>
#include <optional>

class PixelProgram;
class QThreadPool;

// Renders images through a prepared chain on the CPU: decodes sRGB to linear floats once,
// runs the chain on bands of rows across the context's own worker threads, and encodes back
// to sRGB once. Alpha is carried through unpremultiplied. 16-bit images stay 16-bit; all
// others come back as 8-bit RGBA (RGBX without alpha).
class RenderContext {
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
