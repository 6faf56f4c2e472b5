/*
 * Implements the sRGB curves and the lookup tables built from them; decode tables map each 8- or
 * 16-bit code to linear light, while encoding goes through a fine 8-bit table or exact 16-bit
 * rounding.
 */
#include "SrgbTransfer.h"

#include <cmath>

float srgbToLinear(float encoded)
{
    // The standard piecewise sRGB decode: a linear toe below 0.04045, a 2.4 power above.
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

float linearToSrgb(float linear)
{
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

const std::array<float, 256>& srgbDecodeTable8()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values {};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = srgbToLinear(static_cast<float>(i) / 255.0f);
        return values;
    }();
    return table;
}

const std::vector<float>& srgbDecodeTable16()
{
    static const std::vector<float> table = [] {
        std::vector<float> values(65536);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = srgbToLinear(static_cast<float>(i) / 65535.0f);
        return values;
    }();
    return table;
}

const SrgbEncoder8& SrgbEncoder8::shared()
{
    static const SrgbEncoder8 encoder;
    return encoder;
}

SrgbEncoder8::SrgbEncoder8()
    : m_table(kSize)
{
    for (std::size_t i = 0; i < kSize; ++i)
        m_table[i] = static_cast<uint8_t>(std::lround(linearToSrgb(static_cast<float>(i) / kScale) * 255.0f));
}

uint16_t encodeSrgb16(float linear)
{
    // Written so that NaN fails both comparisons and becomes 0.
    const float clamped = linear > 0.0f ? (linear < 1.0f ? linear : 1.0f) : 0.0f;
    return static_cast<uint16_t>(std::lround(linearToSrgb(clamped) * 65535.0f));
}
