#pragma once

#include "parameters/ParameterValues.h"
#include "platform/Export.h"

class Parameter;
class ParameterList;

// Told of every change of the parameters it is registered with, and asked first: a validator
// that answers false refuses the proposed value. The validators mirror the typed setters of
// Parameter one for one. Implemented by hosts and plug-ins; the slot order is the contract.
class HWPROBE_API ParameterObserver
{
public:
    virtual bool ValidateList(Parameter* parameter, ParameterList* proposed) = 0;
    virtual bool ValidateMatrix44(Parameter* parameter, const Matrix44f* proposed) = 0;
    virtual bool ValidateMatrix33(Parameter* parameter, const Matrix33f* proposed) = 0;
    virtual bool ValidateMatrix22(Parameter* parameter, const Matrix22f* proposed) = 0;
    virtual bool ValidateVector4(Parameter* parameter, const Vector4f* proposed) = 0;
    virtual bool ValidateVector3(Parameter* parameter, const Vector3f* proposed) = 0;
    virtual bool ValidateVector2(Parameter* parameter, const Vector2f* proposed) = 0;
    virtual bool ValidateRGBColor(Parameter* parameter, const RGBColorValue* proposed) = 0;
    virtual bool ValidateBool(Parameter* parameter, const bool* proposed) = 0;
    virtual bool ValidateString(Parameter* parameter, const char* proposed) = 0;
    virtual bool ValidateFloat(Parameter* parameter, const float* proposed) = 0;
    virtual bool ValidateInt(Parameter* parameter, const int* proposed) = 0;
    // Sent after every set, accepted or not, and after a change of the flags.
    virtual void OnUpdate(Parameter* parameter) = 0;
    // Sent when a set has stored its value.
    virtual void OnValueChanged(Parameter* parameter) = 0;

protected:
    // No destructor among the operations: parameters never own or destroy their observers.
    ~ParameterObserver() = default;
};
