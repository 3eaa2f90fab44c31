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
    void Serialize(Archive* archive, unsigned) override { Record(archive, false); }
    void SerializeVersioned(Archive* archive) override { Record(archive, archive->version < 2); }
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

private:
    // The record, of format version 1 or of the current one.
    void Record(Archive* archive, bool versionOne);
};
