#version 440

// Passes each vertex's item point on: the backdrop's quad covers the item.
layout(location = 0) in vec4 vertexCoord;
layout(location = 0) out vec2 itemPoint;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 params;   // opacity, time, dark (0 or 1), unused
    vec4 area;     // width, height, unused, unused
    vec4 blobs[5]; // centre x, centre y, half width, half height
};

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    itemPoint = vertexCoord.xy;
    gl_Position = qt_Matrix * vertexCoord;
}
