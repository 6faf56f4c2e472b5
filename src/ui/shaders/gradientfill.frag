#version 440

// Paints a linear gradient wherever `source` is drawn, as much as it covers each pixel.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 startColor;
    vec4 endColor;
    // Where the gradient starts and ends, and the item's size, in points.
    vec2 gradientStart;
    vec2 gradientEnd;
    vec2 itemSize;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 axis = gradientEnd - gradientStart;
    float along = dot(qt_TexCoord0 * itemSize - gradientStart, axis) / max(dot(axis, axis), 1e-6);
    vec4 color = mix(startColor, endColor, clamp(along, 0.0, 1.0));
    fragColor = color * texture(source, qt_TexCoord0).a * qt_Opacity;
}
