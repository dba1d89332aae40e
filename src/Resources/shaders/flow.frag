#version 440

// The drifting flow backdrop: five blurred pastel ellipses over a flat base and a soft white
// wave line across the upper half, cut to the item's outline (the mask). Keep in step with
// src/Settings/FlowBackground.cpp, which paints the same picture on the CPU; the ellipses'
// places come from there each frame.
layout(location = 0) in vec2 itemPoint;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 params;   // opacity, time, dark (0 or 1), unused
    vec4 area;     // width, height, unused, unused
    vec4 blobs[5]; // centre x, centre y, half width, half height
};
layout(binding = 1) uniform sampler2D mask;

const vec3 pastel[5] = vec3[5](vec3(0.93, 0.93, 0.96), vec3(0.79, 0.73, 0.93), vec3(0.66, 0.55, 0.91),
                               vec3(0.87, 0.56, 0.82), vec3(0.94, 0.56, 0.66));
const float pi = 3.14159265;
const float sqrtHalf = 0.70710678;
// The blurs' standard deviations in points: the ellipses' (dark, light) and the wave's.
const float blobBlurDark = 17.9;
const float blobBlurLight = 21.9;
const float sheenBlur = 9.8;
const float sheenHalfWidth = 13.0;

float erf1(float x)
{
    float s = sign(x);
    float a = abs(x);
    float t = 1.0 + (0.278393 + (0.230389 + 0.078108 * (a * a)) * a) * a;
    t *= t;
    return s - s / (t * t);
}

// How much of an ellipse a Gaussian blur leaves at p: its distance field, blurred across the edge.
float blurredEllipse(vec2 p, vec4 blob, float sigma)
{
    vec2 r = max(blob.zw, vec2(1e-3));
    vec2 q = p - blob.xy;
    float e = length(q / r);
    float g = length(q / (r * r));
    float d = g > 1e-6 ? (e - 1.0) * e / g : -min(r.x, r.y);
    return 0.5 - 0.5 * erf1(d * sqrtHalf / sigma);
}

void main()
{
    float W = area.x;
    float H = area.y;
    float t = params.y;
    bool dark = params.z > 0.5;
    vec3 base = dark ? vec3(0.17, 0.16, 0.33) : vec3(0.97, 0.97, 0.97);
    float alpha = dark ? 1.0 : 0.72;
    float sigma = dark ? blobBlurDark : blobBlurLight;

    vec4 layer = vec4(0.0);
    for (int i = 0; i < 5; ++i) {
        float a = alpha * blurredEllipse(itemPoint, blobs[i], sigma);
        layer = vec4(pastel[i] * a, a) + layer * (1.0 - a);
    }
    vec3 color = layer.rgb + base * (1.0 - layer.a);

    // The wave line: a band 26 pt wide round the curve, blurred.
    float u = itemPoint.x / W;
    float y = 0.38 * H + 0.08 * H * sin(0.3 * t + 2.0 * pi * u) + 0.03 * H * sin(5.0 * pi * u - 0.22 * t);
    float slope = 0.08 * H * (2.0 * pi / W) * cos(0.3 * t + 2.0 * pi * u)
        + 0.03 * H * (5.0 * pi / W) * cos(5.0 * pi * u - 0.22 * t);
    float d = abs(itemPoint.y - y) / sqrt(1.0 + slope * slope);
    float band = 0.5 * (erf1((sheenHalfWidth - d) * sqrtHalf / sheenBlur) + erf1((sheenHalfWidth + d) * sqrtHalf / sheenBlur));
    float sheen = (dark ? 0.2 : 0.45) * band;
    color = vec3(sheen) + color * (1.0 - sheen);

    float cover = texture(mask, itemPoint / vec2(W, H)).a * params.x;
    fragColor = vec4(color * cover, cover);
}
