#pragma once

#include "parameters/Parameter.h"

// A 32-bit float variable of the creator.
class HWPROBE_API FloatParameter : public Parameter
{
public:
    FloatParameter(float* value, bool standalone);

    ParameterType GetType() override { return ParameterType::Float; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void CopyValueFrom(Parameter* source) override
    {
        CopyThrough(source, &Parameter::GetFloat, &Parameter::SetFloat);
    }
    void GetFloat(float* out) override { GetBound(out); }
    void SetFloat(float proposed) override
    {
        SetBound(&ParameterObserver::ValidateFloat, proposed);
    }
    // Ten significant digits of the value widened to double, as "%.10g" prints them.
    void ToString(vek::BasicString& out) override;
    void Serialize(Archive* archive, unsigned) override { Record(archive, false); }
    void SerializeVersioned(Archive* archive) override { Record(archive, archive->version < 2); }
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

private:
    // The record, of format version 1 or of the current one.
    void Record(Archive* archive, bool versionOne);
};
