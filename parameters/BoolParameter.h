#pragma once

#include "parameters/Parameter.h"

// A one-byte boolean variable of the creator.
class HWPROBE_API BoolParameter : public Parameter
{
public:
    BoolParameter(bool* value, bool standalone);

    ParameterType GetType() override { return ParameterType::Bool; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void CopyValueFrom(Parameter* source) override
    {
        CopyThrough(source, &Parameter::GetBool, &Parameter::SetBool);
    }
    void GetBool(bool* out) override { GetBound(out); }
    void SetBool(bool proposed) override { SetBound(&ParameterObserver::ValidateBool, proposed); }
    // The stored byte in decimal: "1" for true, "0" for false.
    void ToString(vek::BasicString& out) override;
    void Serialize(Archive* archive, unsigned) override { Record(archive, false); }
    void SerializeVersioned(Archive* archive) override { Record(archive, archive->version < 2); }
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

private:
    // The record, of format version 1 or of the current one.
    void Record(Archive* archive, bool versionOne);
};
