#version 440
#extension GL_GOOGLE_include_directive : enable

// A Gaussian-like blur of the backdrop, clipped to a rounded rectangle. The backdrop is a copy
// drawn at half the blur's size.

#include "roundedcorners.glsl"

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // One texel of `source`, in texture coordinates.
    vec2 texel;
    // The blur's own size and corner radius, in points.
    vec2 itemSize;
    float cornerRadius;
    // Always 6. A loop bound the compiler cannot see is not unrolled into 36 texture reads: a
    // software rasteriser compiles the shader many times faster, the first frame comes sooner.
    int taps;
};

layout(binding = 1) uniform sampler2D source;

// Each tap lies on the line between two texels, so the linear filter averages them; taps two
// texels apart leave no texel out: 6 x 6 taps weigh a 12 x 12 texel neighbourhood.
const float offsets[6] = float[](-5.0, -3.0, -1.0, 1.0, 3.0, 5.0);
const float weights[6] = float[](0.069, 0.168, 0.262, 0.262, 0.168, 0.069);

void main()
{
    vec4 sum = vec4(0.0);
    for (int y = 0; y < taps; ++y) {
        for (int x = 0; x < taps; ++x) {
            vec2 at = qt_TexCoord0 + vec2(offsets[x], offsets[y]) * texel;
            sum += texture(source, at) * (weights[x] * weights[y]);
        }
    }
    fragColor = sum * roundedCoverage(qt_TexCoord0 * itemSize, itemSize, cornerRadius) * qt_Opacity;
}
