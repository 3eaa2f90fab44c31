#pragma once

#include "parameters/Parameter.h"

// A vector of 2, 3 or 4 floats of the creator. The size is fixed at construction; accessors of
// the other sizes do nothing.
class HWPROBE_API VectorParameter : public Parameter
{
public:
    VectorParameter(Vector2f* value, bool standalone);
    VectorParameter(Vector3f* value, bool standalone);
    VectorParameter(Vector4f* value, bool standalone);

    ParameterType GetType() override { return kind; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void CopyValueFrom(Parameter* source) override;
    void GetVector4(Vector4f* out) override { GetSized(kind, out); }
    void GetVector3(Vector3f* out) override { GetSized(kind, out); }
    void GetVector2(Vector2f* out) override { GetSized(kind, out); }
    void SetVector4(Vector4f proposed) override
    {
        SetSized(kind, &ParameterObserver::ValidateVector4, proposed);
    }
    void SetVector3(Vector3f proposed) override
    {
        SetSized(kind, &ParameterObserver::ValidateVector3, proposed);
    }
    void SetVector2(Vector2f proposed) override
    {
        SetSized(kind, &ParameterObserver::ValidateVector2, proposed);
    }
    // The components in storage order, three decimals each, joined by ", ".
    void ToString(vek::BasicString& out) override;
    // Group "Vector2", "Vector3" or "Vector4" with the components, unnamed, in storage order.
    void Serialize(Archive* archive, unsigned version) override;
    // A vector has no versioned record.
    void SerializeVersioned(Archive*) override {}
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

private:
    VectorParameter(ParameterType kind, void* value, bool standalone);

    ParameterType kind;
};
