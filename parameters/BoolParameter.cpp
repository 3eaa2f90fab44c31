#include "parameters/BoolParameter.h"

#include "results/ValueText.h"

BoolParameter::BoolParameter(bool* value, bool standalone) : Parameter(standalone)
{
    Bind(value);
}

void BoolParameter::ToString(vek::BasicString& out)
{
    FormatBound<bool>(out, [](char* text, size_t size, bool value)
                      { Detection::ValueText::FormatUnsigned(text, size, value ? 1 : 0); });
}
