#version 440

// The notch silhouette: the notch, the card blob, the HUD and the droplets melted into one
// black shape with an antialiased edge; transparent outside. Keep in step with
// src/Notch/Views/NotchBlobShape.cpp, its CPU twin.
layout(location = 0) in vec2 panelPoint;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 notchRect;
    vec4 blobRect;
    vec4 hudRect;
    vec4 shape;   // notch radius, blob radius, gooeyness, ear radius
    vec4 blend;   // edge width, HUD radius, HUD goo, card melt
    vec4 extra;   // droplet count, droplet melt, opacity, unused
    vec4 tovrin;  // x, y, amount, unused
    vec4 drops[160];
};

const float tovrinBulge = 4.0;
const float tovrinReach = 30.0;
// The least slope the edge is divided by, where the field is flat (a ridge between shapes).
const float minSlope = 1e-3;

float roundRectDistance(vec2 p, vec4 r, float radius)
{
    vec2 h = r.zw * 0.5;
    radius = clamp(radius, 0.0, min(h.x, h.y));
    vec2 q = abs(p - (r.xy + h)) - h + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float smoothUnion(float a, float b, float k)
{
    if (k <= 0.0)
        return min(a, b);
    float h = max(k - abs(a - b), 0.0) / k;
    return min(a, b) - h * h * k * 0.25;
}

float roundUnion(float a, float b, float r)
{
    vec2 u = max(vec2(r - a, r - b), vec2(0.0));
    return max(r, min(a, b)) - length(u);
}

bool hasArea(vec4 r) { return r.z > 0.0 && r.w > 0.0; }

void main()
{
    vec2 p = panelPoint;
    float d = 1e5;
    if (hasArea(notchRect)) {
        d = roundRectDistance(p, notchRect, shape.x);
        float ear = shape.w;
        if (ear > 0.0) {
            float halfWidth = notchRect.z * 0.5;
            float band = max(p.y, abs(p.x - (notchRect.x + halfWidth)) - (halfWidth + ear + 2.0));
            d = roundUnion(d, band, ear);
        }
    }
    if (hasArea(blobRect))
        d = smoothUnion(d, roundRectDistance(p, blobRect, shape.y), shape.z * blend.w);
    if (hasArea(hudRect))
        d = smoothUnion(d, roundRectDistance(p, hudRect, blend.y), blend.z);
    int count = min(int(extra.x), 160);
    for (int i = 0; i < count; ++i) {
        vec4 drop = drops[i];
        if (drop.z <= 0.0)
            continue;
        d = smoothUnion(d, length(p - drop.xy) - drop.z, extra.y);
    }
    if (tovrin.z > 0.0) {
        vec2 v = p - tovrin.xy;
        d -= tovrin.z * tovrinBulge * exp(-dot(v, v) / (2.0 * tovrinReach * tovrinReach));
    }
    // The smooth unions flatten the field (in a neck its slope falls far below one), so the
    // distance is divided by its own slope, read from the screen-space derivatives: opaque
    // inside, and an edge as wide as blend.x wherever the outline runs.
    float pointsPerPixel = max(length(vec2(dFdx(p.x), dFdy(p.x))), 1e-6);
    float slope = length(vec2(dFdx(d), dFdy(d))) / pointsPerPixel;
    float edge = max(blend.x, 1e-4);
    float a = clamp(0.5 - d / max(slope, minSlope) / edge, 0.0, 1.0) * extra.z;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
