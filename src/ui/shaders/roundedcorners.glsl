// How much of the pixel at `position` (in points) lies inside a rectangle of `size` with
// corners of `radius` (at most half its shorter side): 1 inside, 0 outside, a one-point ramp
// on the edge.
float roundedCoverage(vec2 position, vec2 size, float radius)
{
    vec2 centre = size * 0.5;
    radius = min(radius, min(centre.x, centre.y));
    vec2 corner = abs(position - centre) - (centre - vec2(radius));
    float distance = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
    return clamp(0.5 - distance, 0.0, 1.0);
}
