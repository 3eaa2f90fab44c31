#include "parameters/RGBColorParameter.h"

RGBColorParameter::RGBColorParameter(RGBColorValue* value, bool standalone) : Parameter(standalone)
{
    Bind(value);
}
