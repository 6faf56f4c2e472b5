/*
 * Holds one float per develop setting, each 0 by default. The defaulted equality compares all 21
 * fields, so a NaN in any field makes a filter unequal even to itself.
 */
#pragma once

// The develop settings the XML preset reader collects, all 0 unless set.
struct Filter {
    float exposure = 0;
    float contrast = 0;
    float highlights = 0;
    float shadows = 0;
    float whites = 0;
    float blacks = 0;
    float clarity = 0;
    float vibrance = 0;
    float saturation = 0;
    float sharpness = 0;
    float temperature = 0;
    float tint = 0;
    float grainAmount = 0;
    float grainSize = 0;
    float grainFrequency = 0;
    float colorGradeMidtoneHue = 0;
    float colorGradeMidtoneSat = 0;
    float colorGradeShadowLum = 0;
    float colorGradeMidtoneLum = 0;
    float colorGradeHighlightLum = 0;
    float colorGradeBlending = 0;
    friend bool operator==(const Filter&, const Filter&) = default;
};
