#include "parameters/BoolParameter.h"

#include "results/ValueText.h"

BoolParameter::BoolParameter(bool* value, bool standalone) : Parameter(standalone)
{
    Bind(value);
}

void BoolParameter::ToString(vek::BasicString& out)
{
    // The byte itself, as the creator's variable holds it.
    FormatBound<unsigned char>(out, [](char* text, size_t size, unsigned char byte)
                               { Detection::ValueText::FormatUnsigned(text, size, byte); });
}
