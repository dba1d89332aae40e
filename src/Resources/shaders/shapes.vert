#version 440

// A quad of one flat shape: its item point, its own point and parameters passed on as they are.
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 local;
layout(location = 2) in vec4 shape;
layout(location = 3) in vec4 extra;
layout(location = 4) in vec4 color;

layout(location = 0) out vec2 vLocal;
layout(location = 1) out vec4 vShape;
layout(location = 2) out vec4 vExtra;
layout(location = 3) out vec4 vColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    vLocal = local;
    vShape = shape;
    vExtra = extra;
    vColor = color * qt_Opacity;
    gl_Position = qt_Matrix * position;
}
