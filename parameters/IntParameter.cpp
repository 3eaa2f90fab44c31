/*
 * Binds an int variable and supplies its decimal text and its record; the base class handles the
 * copying, the unbound case and the old format's extra texts.
 */
#include "parameters/IntParameter.h"

#include "results/ValueText.h"

IntParameter::IntParameter(int* value, bool standalone) : Parameter(standalone)
{
    Bind(value);
}

void IntParameter::ToString(vek::BasicString& out)
{
    FormatBound<int>(out, [](char* text, size_t size, int value)
                     { Detection::ValueText::FormatSigned(text, size, value); });
}

void IntParameter::Record(Archive* archive, bool versionOne)
{
    // SerializeInt32 carries the value through the archive's `long`, so the record holds 32 bits
    // on every platform.
    SerializeRecord<int>(archive, "Int", versionOne,
                         [archive](int& value, bool) { SerializeInt32(archive, "Value", value); });
}
