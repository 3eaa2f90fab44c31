#pragma once

#include "parameters/Parameter.h"

// A signed 32-bit integer variable of the creator.
class HWPROBE_API IntParameter : public Parameter
{
public:
    IntParameter(int* value, bool standalone);

    ParameterType GetType() override { return ParameterType::Int; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void CopyValueFrom(Parameter* source) override
    {
        CopyThrough(source, &Parameter::GetInt, &Parameter::SetInt);
    }
    void GetInt(int* out) override { GetBound(out); }
    void SetInt(int proposed) override { SetBound(&ParameterObserver::ValidateInt, proposed); }
    // Decimal, with a minus sign when negative.
    void ToString(vek::BasicString& out) override;
    // Archives are served by the archive work; nothing can hand one in yet.
    void Serialize(Archive*, unsigned) override {}
    void SerializeVersioned(Archive*) override {}
    bool IsStandalone() override { return IsUnboundOrStandalone(); }
};
