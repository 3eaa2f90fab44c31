#pragma once

#include "parameters/Parameter.h"
#include "parameters/ParameterObserver.h"

#include <functional>
#include <string>
#include <vector>

// An observer that writes every call it receives into a shared log as "<name> <operation>", so
// tests see the order across several observers. It accepts every value unless told to refuse,
// and can act during a notification.
class RecordingObserver : public ParameterObserver
{
public:
    RecordingObserver(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name))
    {
    }

    bool accepts = true;
    // Runs inside OnUpdate, after the call is logged.
    std::function<void(Parameter*)> duringUpdate;

    bool ValidateList(Parameter*, ParameterList*) override { return Asked("ValidateList"); }
    bool ValidateMatrix44(Parameter*, const Matrix44f*) override
    {
        return Asked("ValidateMatrix44");
    }
    bool ValidateMatrix33(Parameter*, const Matrix33f*) override
    {
        return Asked("ValidateMatrix33");
    }
    bool ValidateMatrix22(Parameter*, const Matrix22f*) override
    {
        return Asked("ValidateMatrix22");
    }
    bool ValidateVector4(Parameter*, const Vector4f*) override { return Asked("ValidateVector4"); }
    bool ValidateVector3(Parameter*, const Vector3f*) override { return Asked("ValidateVector3"); }
    bool ValidateVector2(Parameter*, const Vector2f*) override { return Asked("ValidateVector2"); }
    bool ValidateRGBColor(Parameter*, const RGBColorValue*) override
    {
        return Asked("ValidateRGBColor");
    }
    bool ValidateBool(Parameter*, const bool*) override { return Asked("ValidateBool"); }
    bool ValidateString(Parameter*, const char*) override { return Asked("ValidateString"); }
    bool ValidateFloat(Parameter*, const float*) override { return Asked("ValidateFloat"); }
    bool ValidateInt(Parameter*, const int*) override { return Asked("ValidateInt"); }
    void OnUpdate(Parameter* parameter) override
    {
        log.push_back(name + " OnUpdate");
        if (duringUpdate)
        {
            duringUpdate(parameter);
        }
    }
    void OnValueChanged(Parameter*) override { log.push_back(name + " OnValueChanged"); }

private:
    bool Asked(const char* operation)
    {
        log.push_back(name + " " + operation);
        return accepts;
    }

    std::vector<std::string>& log;
    std::string name;
};
