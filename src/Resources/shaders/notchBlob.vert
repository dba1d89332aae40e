#version 440

// Passes each vertex's panel point (the item spans the panel, so item coordinates are
// panel points) on to the fragment stage.
layout(location = 0) in vec4 vertexCoord;
layout(location = 0) out vec2 panelPoint;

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

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    panelPoint = vertexCoord.xy;
    gl_Position = qt_Matrix * vertexCoord;
}
