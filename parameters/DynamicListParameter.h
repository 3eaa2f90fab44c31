#pragma once

#include "parameters/Parameter.h"
#include "results/DoubleZeroString.h"

// Selects one of a list of choices that belongs to the creator and may be replaced at any time.
// The bound variable is the selected index; it is never compared with the number of choices.
class HWPROBE_API DynamicListParameter : public Parameter
{
public:
    // `choices` stays the creator's. Without a list there is nothing to choose from: the choice
    // operations see an empty list and SetChoices is ignored.
    DynamicListParameter(DoubleZeroString* choices, int* value, bool standalone);

    ParameterType GetType() override { return ParameterType::DynamicList; }
    void SetValuePointer(void* pointer) override { Bind(pointer); }
    void* GetValuePointer() override { return Bound<void>(); }
    void GetInt(int* out) override { GetBound(out); }
    void SetInt(int proposed) override { SetBound(&ParameterObserver::ValidateInt, proposed); }
    // The selected choice's text; empty when the index is outside the choices.
    void ToString(vek::BasicString& out) override;
    // The selection and the choices. Reading appends the choices read to the creator's list,
    // behind those already there.
    void Serialize(Archive* archive, unsigned version) override;
    // A dynamic list has no versioned record.
    void SerializeVersioned(Archive*) override {}
    bool IsStandalone() override { return IsUnboundOrStandalone(); }

    // Replaces the creator's choices and sends OnUpdate. The choices are not the value: no
    // validator is asked, the read-only flag does not apply and the selection stays.
    virtual void SetChoices(DoubleZeroString list);
    // Each returns `out`; an index outside the choices gives the empty text.
    virtual vek::BasicString& GetChoice(vek::BasicString& out, unsigned index);
    virtual DoubleZeroString& GetChoices(DoubleZeroString& out);
    virtual unsigned GetChoiceCount();

private:
    DoubleZeroString* choices;
};
