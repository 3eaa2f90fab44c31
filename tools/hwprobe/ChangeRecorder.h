#pragma once

#include "parameters/ParameterObserver.h"

#include <set>

// Remembers which parameters took a value: a reader that reports nothing (RegConfigReader)
// sets only the values it found, through the parameters' setters. It refuses nothing.
class ChangeRecorder final : public ParameterObserver
{
public:
    bool Changed(Parameter* parameter) const { return changed.count(parameter) != 0; }

    bool ValidateList(Parameter*, ParameterList*) override { return true; }
    bool ValidateMatrix44(Parameter*, const Matrix44f*) override { return true; }
    bool ValidateMatrix33(Parameter*, const Matrix33f*) override { return true; }
    bool ValidateMatrix22(Parameter*, const Matrix22f*) override { return true; }
    bool ValidateVector4(Parameter*, const Vector4f*) override { return true; }
    bool ValidateVector3(Parameter*, const Vector3f*) override { return true; }
    bool ValidateVector2(Parameter*, const Vector2f*) override { return true; }
    bool ValidateRGBColor(Parameter*, const RGBColorValue*) override { return true; }
    bool ValidateBool(Parameter*, const bool*) override { return true; }
    bool ValidateString(Parameter*, const char*) override { return true; }
    bool ValidateFloat(Parameter*, const float*) override { return true; }
    bool ValidateInt(Parameter*, const int*) override { return true; }
    void OnUpdate(Parameter*) override {}
    void OnValueChanged(Parameter* parameter) override { changed.insert(parameter); }

private:
    std::set<Parameter*> changed;
};
