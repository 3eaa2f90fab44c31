#version 450
// Copy bandwidth: each invocation copies vec4s from the source to the target, striding over
// the whole grid.
layout(local_size_x = 64) in;
layout(std430, binding = 0) readonly buffer Source { vec4 values[]; } source;
layout(std430, binding = 1) writeonly buffer Target { vec4 values[]; } target;
layout(push_constant) uniform Work { uint count; } work;

void main()
{
    const uint stride = gl_NumWorkGroups.x * gl_WorkGroupSize.x;
    for (uint i = gl_GlobalInvocationID.x; i < work.count; i += stride)
    {
        target.values[i] = source.values[i];
    }
}
