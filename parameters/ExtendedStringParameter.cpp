/*
 * Leaves the variable and the standalone flag to StringParameter and moves the extra text into
 * this object.
 */
#include "parameters/ExtendedStringParameter.h"

#include <utility>

ExtendedStringParameter::ExtendedStringParameter(vek::BasicString extraText,
                                                 vek::BasicString* value, bool standalone)
    : StringParameter(value, standalone), extraText(std::move(extraText))
{
}
