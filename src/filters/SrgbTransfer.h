#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The sRGB transfer function and the tables the renderer uses for it.
float srgbToLinear(float encoded);
float linearToSrgb(float linear);

// Decoding tables for 8- and 16-bit channels, built once per process.
const std::array<float, 256>& srgbDecodeTable8();
const std::vector<float>& srgbDecodeTable16();

// Encoding to 8 bits through a table indexed by the clamped linear value. Fine enough that
// every 8-bit value survives decode then encode unchanged.
class SrgbEncoder8
{
public:
    static const SrgbEncoder8& shared();

    static constexpr std::size_t kSize = 16384;
    static constexpr float kScale = kSize - 1;

    // The table position for a linear value, clamped to 0…1; NaN gives 0.
    static uint32_t indexOf(float linear)
    {
        // max(0, NaN) is 0: the comparison is false and the first operand wins.
        const float clamped = std::min(std::max(0.0f, linear), 1.0f);
        return static_cast<uint32_t>(clamped * kScale + 0.5f);
    }
    static uint8_t encode(const uint8_t* table, float linear) { return table[indexOf(linear)]; }
    uint8_t encode(float linear) const { return encode(m_table.data(), linear); }
    const uint8_t* table() const { return m_table.data(); }

private:
    SrgbEncoder8();
    std::vector<uint8_t> m_table;
};

// Exact encoding to 16 bits, clamped like SrgbEncoder8.
uint16_t encodeSrgb16(float linear);
