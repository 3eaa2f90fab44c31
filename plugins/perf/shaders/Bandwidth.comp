#version 450
// Copy bandwidth: each work group copies its own contiguous run of vec4s from the source to the
// target, its invocations side by side at each step. A GPU's memory then sees consecutive
// addresses at each step; a renderer on the processor, whose workers each take a share of the
// groups, streams through memory instead of jumping a whole grid's width at each step.
layout(local_size_x = 64) in;
layout(std430, binding = 0) readonly buffer Source { vec4 values[]; } source;
layout(std430, binding = 1) writeonly buffer Target { vec4 values[]; } target;
layout(push_constant) uniform Work { uint count; } work;

void main()
{
    const uint perGroup = (work.count + gl_NumWorkGroups.x - 1) / gl_NumWorkGroups.x;
    const uint begin = gl_WorkGroupID.x * perGroup;
    const uint end = min(begin + perGroup, work.count);
    for (uint i = begin + gl_LocalInvocationID.x; i < end; i += gl_WorkGroupSize.x)
    {
        target.values[i] = source.values[i];
    }
}
