/*
 * Handles vectors of two, three and four floats in one class. The public constructors turn the
 * pointer's static type into `kind`, and from then on the value is an untyped pointer whose length
 * follows from `kind` alone. Copying, serializing and formatting all derive their size from it.
 */
#include "parameters/VectorParameter.h"

#include "results/ValueText.h"

#include <cstring>
#include <utility>

VectorParameter::VectorParameter(Vector2f* value, bool standalone)
    : VectorParameter(ParameterType::Vector2, value, standalone)
{
}

VectorParameter::VectorParameter(Vector3f* value, bool standalone)
    : VectorParameter(ParameterType::Vector3, value, standalone)
{
}

VectorParameter::VectorParameter(Vector4f* value, bool standalone)
    : VectorParameter(ParameterType::Vector4, value, standalone)
{
}

VectorParameter::VectorParameter(ParameterType kind, void* value, bool standalone)
    : Parameter(standalone), kind(kind)
{
    Bind(value);
}

void VectorParameter::CopyValueFrom(Parameter* source)
{
    // Getter and setter must both match this vector's size, as accessors of another size do
    // nothing.
    switch (kind)
    {
    case ParameterType::Vector2:
        CopyThrough(source, &Parameter::GetVector2, &Parameter::SetVector2);
        break;
    case ParameterType::Vector3:
        CopyThrough(source, &Parameter::GetVector3, &Parameter::SetVector3);
        break;
    default:
        CopyThrough(source, &Parameter::GetVector4, &Parameter::SetVector4);
        break;
    }
}

void VectorParameter::Serialize(Archive* archive, unsigned)
{
    static const char* const groups[] = {"Vector2", "Vector3", "Vector4"};
    // Relies on Vector2, Vector3 and Vector4 being consecutive enumerators: Vector3 gives index 1,
    // hence the group "Vector3" and 1 + 2 = 3 components.
    const int index = static_cast<int>(kind) - static_cast<int>(ParameterType::Vector2);
    SerializeFloats(archive, groups[index], static_cast<unsigned>(index) + 2);
}

void VectorParameter::ToString(vek::BasicString& out)
{
    if (GetValuePointer() == nullptr)
    {
        return;
    }
    const size_t count =
        static_cast<size_t>(kind) - static_cast<size_t>(ParameterType::Vector2) + 2;
    float components[4];
    // Copies only the components that exist; for a Vector2 the last two array elements stay unset
    // and are not read.
    std::memcpy(components, GetValuePointer(), count * sizeof(float));
    vek::BasicString text;
    for (size_t i = 0; i < count; ++i)
    {
        // Exact decimals, so the text is the same on every target and in every C locale. The
        // widest float takes 44 characters.
        char component[64];
        Detection::ValueText::FormatFixed(component, sizeof(component), components[i], 3);
        if (i != 0)
        {
            text += ", ";
        }
        text += component;
    }
    // Assigned only once complete; a Vector2 of 1 and 2.5 gives "1.000, 2.500".
    out = std::move(text);
}
