/*
 * Serves three matrix sizes with one class: the public constructors turn the pointer's type into a
 * `kind`, and later steps choose by that. The variable is kept untyped, so `kind` is the only
 * record of how many floats it holds and must match it, also after SetValuePointer.
 */
#include "parameters/MatrixParameter.h"

MatrixParameter::MatrixParameter(Matrix22f* value, bool standalone)
    : MatrixParameter(ParameterType::Matrix22, value, standalone)
{
}

MatrixParameter::MatrixParameter(Matrix33f* value, bool standalone)
    : MatrixParameter(ParameterType::Matrix33, value, standalone)
{
}

MatrixParameter::MatrixParameter(Matrix44f* value, bool standalone)
    : MatrixParameter(ParameterType::Matrix44, value, standalone)
{
}

MatrixParameter::MatrixParameter(ParameterType kind, void* value, bool standalone)
    : Parameter(standalone), kind(kind)
{
    Bind(value);
}

void MatrixParameter::CopyValueFrom(Parameter* source)
{
    // Getter and setter must both be of this matrix's size: those of another size do nothing, and
    // the copy would be lost without a sign.
    switch (kind)
    {
    case ParameterType::Matrix22:
        CopyThrough(source, &Parameter::GetMatrix22, &Parameter::SetMatrix22);
        break;
    case ParameterType::Matrix33:
        CopyThrough(source, &Parameter::GetMatrix33, &Parameter::SetMatrix33);
        break;
    // Matrix44; the constructors allow no fourth kind.
    default:
        CopyThrough(source, &Parameter::GetMatrix44, &Parameter::SetMatrix44);
        break;
    }
}

void MatrixParameter::ToString(vek::BasicString& out)
{
    static const char* const texts[] = {"2x2 Matrix", "3x3 Matrix", "4x4 Matrix"};
    if (GetValuePointer() != nullptr)
    {
        // The index is the distance from Matrix22, so the three type codes must stay consecutive
        // and in the order of the table.
        out = texts[static_cast<int>(kind) - static_cast<int>(ParameterType::Matrix22)];
    }
}

void MatrixParameter::Serialize(Archive* archive, unsigned)
{
    static const char* const groups[] = {"Matrix22", "Matrix33", "Matrix44"};
    // Floats per matrix, 2*2, 3*3 and 4*4. Matrix33 has index 1 and so gives group "Matrix33" with
    // 9 floats. SerializeFloats has room for 16 at most.
    static const unsigned counts[] = {4, 9, 16};
    const int index = static_cast<int>(kind) - static_cast<int>(ParameterType::Matrix22);
    SerializeFloats(archive, groups[index], counts[index]);
}
