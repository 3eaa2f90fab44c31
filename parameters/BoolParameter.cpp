/*
 * Binds a bool variable and supplies the two type-specific steps, formatting the byte and
 * exchanging the value; FormatBound and SerializeRecord do the rest, including the unbound case.
 */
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

void BoolParameter::Record(Archive* archive, bool versionOne)
{
    // Version 1 gives "Bool" { Name, Value, Description }, the current version "Bool" { Value }.
    // The lambda works on a copy, not on the variable.
    SerializeRecord<bool>(archive, "Bool", versionOne,
                          [archive](bool& value, bool)
                          {
                              archive->SetElementName("Value");
                              archive->SerializeBool(&value);
                          });
}
