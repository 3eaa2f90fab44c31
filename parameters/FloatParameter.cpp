#include "parameters/FloatParameter.h"

#include "results/ValueText.h"

FloatParameter::FloatParameter(float* value, bool standalone) : Parameter(standalone)
{
    Bind(value);
}

void FloatParameter::ToString(vek::BasicString& out)
{
    // Exact digits, so the text is the same on every target and in every C locale.
    FormatBound<float>(out, [](char* text, size_t size, float value)
                       { Detection::ValueText::FormatGeneral(text, size, value, 10); });
}

void FloatParameter::Record(Archive* archive, bool versionOne)
{
    SerializeRecord<float>(archive, "Float", versionOne,
                           [archive](float& value, bool)
                           {
                               archive->SetElementName("Value");
                               archive->SerializeFloat(&value);
                           });
}
