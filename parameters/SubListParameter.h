#pragma once

#include "parameters/Parameter.h"

// Nests a parameter list. The value is the list itself, which stays its creator's: destroying
// the parameter leaves the list alone. No list may become its own descendant: a list that holds
// this parameter, directly or deeper, is never taken as its value.
class HWPROBE_API SubListParameter : public Parameter
{
public:
    SubListParameter(ParameterList* list, bool standalone);

    ParameterType GetType() override { return ParameterType::SubList; }
    // Also registers the observer with every parameter of the list held now.
    void AddObserver(ParameterObserver* observer) override;
    void RemoveObserver(ParameterObserver* observer) override;
    // A list that holds this parameter is ignored: the parameter keeps its list.
    void SetValuePointer(void* pointer) override;
    void* GetValuePointer() override { return Bound<void>(); }
    // Both then refer to the same list.
    void CopyValueFrom(Parameter* source) override
    {
        CopyThrough(source, &Parameter::GetList, &Parameter::SetList);
    }
    void GetList(ParameterList** out) override;
    // Observers forwarded to the previous list stay there; the new list's parameters do not get
    // them. A list that holds this parameter is refused like a value a validator refuses: the
    // parameter keeps its list and the observers hear only OnUpdate.
    void SetList(ParameterList* list) override;
    // "ParameterList" while a list is held.
    void ToString(vek::BasicString& out) override;
    // The held list writes or reads its own record.
    void Serialize(Archive* archive, unsigned version) override;
    // A nested list has no versioned record.
    void SerializeVersioned(Archive*) override {}
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

private:
    // Whether holding `list` would nest a list in itself: `list` holds this parameter.
    bool WouldHoldItself(ParameterList* list);
};
