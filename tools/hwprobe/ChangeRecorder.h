#pragma once

#include "parameters/ParameterObserver.h"

#include <functional>
#include <map>

// Remembers which parameters took a value: a reader that reports nothing (RegConfigReader)
// sets only the values it found, through the parameters' setters. It refuses nothing. `taken`,
// when given, hears of every value offered to a setter and says the line it came from.
class ChangeRecorder final : public ParameterObserver
{
public:
    explicit ChangeRecorder(std::function<unsigned()> taken = {}) : taken(std::move(taken)) {}

    bool Changed(Parameter* parameter) const { return changed.count(parameter) != 0; }
    // The line of the value `parameter` took last, or 0.
    unsigned Line(Parameter* parameter) const
    {
        const auto found = changed.find(parameter);
        return found == changed.end() ? 0 : found->second;
    }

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
    // OnValueChanged goes out before OnUpdate, which every setter sends.
    void OnUpdate(Parameter* parameter) override
    {
        const unsigned line = taken ? taken() : 0;
        const auto found = changed.find(parameter);
        if (found != changed.end())
        {
            found->second = line;
        }
    }
    void OnValueChanged(Parameter* parameter) override { changed[parameter] = 0; }

private:
    std::function<unsigned()> taken;
    std::map<Parameter*, unsigned> changed;
};
