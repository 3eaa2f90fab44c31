#pragma once

#include "parameters/Parameter.h"

// Nests a parameter list. The value is the list itself, which stays its creator's: destroying
// the parameter leaves the list alone.
class HWPROBE_API SubListParameter : public Parameter
{
public:
    SubListParameter(ParameterList* list, bool standalone);

    ParameterType GetType() override { return ParameterType::SubList; }
    // Also registers the observer with every parameter of the list held now.
    void AddObserver(ParameterObserver* observer) override;
    void RemoveObserver(ParameterObserver* observer) override;
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    // Both then refer to the same list.
    void CopyValueFrom(Parameter* source) override
    {
        CopyThrough(source, &Parameter::GetList, &Parameter::SetList);
    }
    void GetList(ParameterList** out) override;
    // Observers forwarded to the previous list stay there; the new list's parameters do not get
    // them.
    void SetList(ParameterList* list) override;
    // "ParameterList" while a list is held.
    void ToString(vek::BasicString& out) override;
    // The held list writes or reads its own record.
    void Serialize(Archive* archive, unsigned version) override;
    // A nested list has no versioned record.
    void SerializeVersioned(Archive*) override {}
    bool IsStandalone() override { return IsUnboundOrStandalone(); }
};
