#version 440
#extension GL_GOOGLE_include_directive : enable

// A layer's picture clipped to a rounded rectangle.

#include "roundedcorners.glsl"

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // The layer's size and corner radius, in points.
    vec2 itemSize;
    float cornerRadius;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    fragColor = texture(source, qt_TexCoord0) * roundedCoverage(qt_TexCoord0 * itemSize, itemSize, cornerRadius)
        * qt_Opacity;
}
