#pragma once

#include "RenderContext.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// Reads develop presets (XMP packets with "crs:" settings) and renders photos through the
// fixed chain of filters those settings configure.
class ImageEditorService : public QObject
{
    Q_OBJECT

public:
    struct ToneCurvePoint {
        float x = 0;
        float y = 0;
        friend bool operator==(const ToneCurvePoint&, const ToneCurvePoint&) = default;
    };

    struct XMPPreset {
        std::optional<float> temperature;
        std::optional<float> tint;
        std::optional<float> exposure;
        std::optional<float> contrast;
        std::optional<float> highlights;
        std::optional<float> shadows;
        std::optional<float> whites;
        std::optional<float> blacks;
        std::optional<float> vibrance;
        std::optional<float> saturation;
        std::optional<float> dehaze;
        std::optional<float> noiseReduction;
        // Coordinates from 0 to 255, in document order.
        std::optional<std::vector<ToneCurvePoint>> toneCurve;
        std::optional<float> vignette;
        friend bool operator==(const XMPPreset&, const XMPPreset&) = default;
    };

    // The preset and the names of what was not read.
    using ParsedPreset = std::pair<XMPPreset, QStringList>;

    explicit ImageEditorService(QObject* parent = nullptr);

    const RenderContext& context() const { return m_context; }

    // Never fails: text that is not UTF-8 gives an empty preset and an empty list.
    ParsedPreset parsePreset(const QByteArray& data) const;
    // Absent when the image cannot be converted or rendered (a null image, for one).
    std::optional<QImage> applyPreset(const XMPPreset& preset, const QImage& image) const;

private:
    const RenderContext m_context;
};
