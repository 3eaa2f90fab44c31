#pragma once

#include "parameters/Parameter.h"

// A text variable of the creator.
class HWPROBE_API StringParameter : public Parameter
{
public:
    StringParameter(vek::BasicString* value, bool standalone);

    ParameterType GetType() override { return ParameterType::String; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void CopyValueFrom(Parameter* source) override;
    void GetString(vek::BasicString& out) override;
    // A null text proposes nothing and is ignored.
    void SetString(const char* proposed) override;
    // The text itself.
    void ToString(vek::BasicString& out) override;
    void Serialize(Archive* archive, unsigned) override { Record(archive, false); }
    void SerializeVersioned(Archive* archive) override { Record(archive, archive->version < 2); }
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

private:
    // The record, of format version 1 or of the current one.
    void Record(Archive* archive, bool versionOne);
};
