#version 440

// The coverage of one flat shape (see src/Notch/Views/ShapeBatch.h), times its premultiplied
// colour. extra.w names the shape: 0 a rounded box (shape: half width, half height, corner
// radius, blur), 1 a linear radial falloff (shape.x: radius), 2 a round stroke through
// shape.xy, shape.zw and extra.xy (extra.z: half width), 3 a sprite (local: texture point).
layout(location = 0) in vec2 vLocal;
layout(location = 1) in vec4 vShape;
layout(location = 2) in vec4 vExtra;
layout(location = 3) in vec4 vColor;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D atlas;

const float sqrtHalf = 0.70710678;
const float sqrtTwoPi = 2.50662827;

float roundBoxDistance(vec2 p, vec2 halfSize, float radius)
{
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float segmentDistance(vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-12), 0.0, 1.0);
    return length(p - a - ab * t);
}

vec2 erf2(vec2 x)
{
    vec2 s = sign(x);
    vec2 a = abs(x);
    x = 1.0 + (0.278393 + (0.230389 + 0.078108 * (a * a)) * a) * a;
    x *= x;
    return s - s / (x * x);
}

// A rounded box blurred by a Gaussian: exact across each row, summed over four rows of the
// Gaussian's reach (a closed form for boxes, close for round corners).
float blurredRow(float x, float y, float sigma, float corner, vec2 halfSize)
{
    float delta = min(halfSize.y - corner - abs(y), 0.0);
    float curved = halfSize.x - corner + sqrt(max(0.0, corner * corner - delta * delta));
    vec2 integral = 0.5 + 0.5 * erf2((x + vec2(-curved, curved)) * (sqrtHalf / sigma));
    return integral.y - integral.x;
}

float blurredBox(vec2 p, vec2 halfSize, float corner, float sigma)
{
    float low = p.y - halfSize.y;
    float high = p.y + halfSize.y;
    float start = clamp(-3.0 * sigma, low, high);
    float end = clamp(3.0 * sigma, low, high);
    float step = (end - start) / 4.0;
    float y = start + step * 0.5;
    float value = 0.0;
    for (int i = 0; i < 4; ++i) {
        value += blurredRow(p.x, p.y - y, sigma, corner, halfSize) * exp(-y * y / (2.0 * sigma * sigma))
            / (sqrtTwoPi * sigma) * step;
        y += step;
    }
    return value;
}

// Coverage of an edge at signed distance d (negative inside) over one pixel.
float edge(float d, vec2 p)
{
    float pixel = max(length(vec2(dFdx(p.x), dFdy(p.x))), 1e-6);
    return clamp(0.5 - d / pixel, 0.0, 1.0);
}

void main()
{
    int kind = int(vExtra.w + 0.5);
    float coverage = 1.0;
    if (kind == 0) {
        if (vShape.w > 0.0)
            coverage = blurredBox(vLocal, vShape.xy, vShape.z, vShape.w);
        else
            coverage = edge(roundBoxDistance(vLocal, vShape.xy, vShape.z), vLocal);
    } else if (kind == 1) {
        coverage = clamp(1.0 - length(vLocal) / vShape.x, 0.0, 1.0);
    } else if (kind == 2) {
        float d = min(segmentDistance(vLocal, vShape.xy, vShape.zw), segmentDistance(vLocal, vShape.zw, vExtra.xy));
        coverage = edge(d - vExtra.z, vLocal);
    } else {
        fragColor = texture(atlas, vLocal) * vColor.a;
        return;
    }
    fragColor = vColor * coverage;
}
