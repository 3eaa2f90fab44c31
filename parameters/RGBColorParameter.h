#pragma once

#include "parameters/Parameter.h"

// A colour variable of the creator: red, green and blue bytes.
class HWPROBE_API RGBColorParameter : public Parameter
{
public:
    RGBColorParameter(RGBColorValue* value, bool standalone);

    ParameterType GetType() override { return ParameterType::RGBColor; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void CopyValueFrom(Parameter* source) override
    {
        CopyThrough(source, &Parameter::GetRGBColor, &Parameter::SetRGBColor);
    }
    void GetRGBColor(RGBColorValue* out) override { GetBound(out); }
    void SetRGBColor(RGBColorValue proposed) override
    {
        SetBound(&ParameterObserver::ValidateRGBColor, proposed);
    }
    // A colour has no text: `out` keeps its content.
    void ToString(vek::BasicString&) override {}
    void Serialize(Archive* archive, unsigned) override { Record(archive, false); }
    void SerializeVersioned(Archive* archive) override { Record(archive, archive->version < 2); }
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

private:
    // The record, of format version 1 (the colour packed into one value) or of the current one.
    void Record(Archive* archive, bool versionOne);
};
