#pragma once

#include "parameters/Parameter.h"

// A square matrix of 2x2, 3x3 or 4x4 floats of the creator, in the storage order of its
// variable. The size is fixed at construction; accessors of the other sizes do nothing.
class HWPROBE_API MatrixParameter : public Parameter
{
public:
    MatrixParameter(Matrix22f* value, bool standalone);
    MatrixParameter(Matrix33f* value, bool standalone);
    MatrixParameter(Matrix44f* value, bool standalone);

    ParameterType GetType() override { return kind; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void CopyValueFrom(Parameter* source) override;
    void GetMatrix44(Matrix44f* out) override { GetSized(kind, out); }
    void GetMatrix33(Matrix33f* out) override { GetSized(kind, out); }
    void GetMatrix22(Matrix22f* out) override { GetSized(kind, out); }
    void SetMatrix44(Matrix44f proposed) override
    {
        SetSized(kind, &ParameterObserver::ValidateMatrix44, proposed);
    }
    void SetMatrix33(Matrix33f proposed) override
    {
        SetSized(kind, &ParameterObserver::ValidateMatrix33, proposed);
    }
    void SetMatrix22(Matrix22f proposed) override
    {
        SetSized(kind, &ParameterObserver::ValidateMatrix22, proposed);
    }
    // "2x2 Matrix", "3x3 Matrix" or "4x4 Matrix": the values are not shown.
    void ToString(vek::BasicString& out) override;
    // Group "Matrix22", "Matrix33" or "Matrix44" with the values, unnamed, in storage order.
    void Serialize(Archive* archive, unsigned version) override;
    // A matrix has no versioned record.
    void SerializeVersioned(Archive*) override {}
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

private:
    MatrixParameter(ParameterType kind, void* value, bool standalone);

    ParameterType kind;
};
