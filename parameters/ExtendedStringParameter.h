#pragma once

#include "parameters/StringParameter.h"

// A text parameter that also carries a second text of its creator's, fixed at construction.
// Nothing here reads that text: its meaning is the creator's.
class HWPROBE_API ExtendedStringParameter : public StringParameter
{
public:
    ExtendedStringParameter(vek::BasicString extraText, vek::BasicString* value, bool standalone);

    ParameterType GetType() override { return ParameterType::ExtendedString; }

private:
    vek::BasicString extraText;
};
