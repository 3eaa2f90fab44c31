#version 450
// Floating-point throughput: eight independent chains of vec4 multiply-adds, 64 operations
// per iteration and invocation, summed into the target so nothing is optimised away.
layout(local_size_x = 64) in;
layout(std430, binding = 1) writeonly buffer Target { vec4 values[]; } target;
layout(push_constant) uniform Work { uint iterations; } work;

void main()
{
    const uint id = gl_GlobalInvocationID.x;
    const vec4 scale = vec4(0.9999);
    const vec4 offset = vec4(0.0001);
    vec4 x0 = vec4(float(id) * 1e-6, 0.1, 0.2, 0.3);
    vec4 x1 = x0 + 0.01, x2 = x0 + 0.02, x3 = x0 + 0.03;
    vec4 x4 = x0 + 0.04, x5 = x0 + 0.05, x6 = x0 + 0.06, x7 = x0 + 0.07;
    for (uint i = 0; i < work.iterations; ++i)
    {
        x0 = fma(x0, scale, offset);
        x1 = fma(x1, scale, offset);
        x2 = fma(x2, scale, offset);
        x3 = fma(x3, scale, offset);
        x4 = fma(x4, scale, offset);
        x5 = fma(x5, scale, offset);
        x6 = fma(x6, scale, offset);
        x7 = fma(x7, scale, offset);
    }
    target.values[id] = x0 + x1 + x2 + x3 + x4 + x5 + x6 + x7;
}
