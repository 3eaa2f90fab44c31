#include "parameters/DynamicListParameter.h"

#include "parameters/StringLists.h"

DynamicListParameter::DynamicListParameter(DoubleZeroString* choices, int* value, bool standalone)
    : Parameter(standalone), choices(choices)
{
    Bind(value);
}

void DynamicListParameter::ToString(vek::BasicString& out)
{
    if (const int* selected = Bound<int>())
    {
        GetChoice(out, static_cast<unsigned>(*selected));
    }
}

void DynamicListParameter::SetChoices(DoubleZeroString list)
{
    if (choices != nullptr)
    {
        CopyStrings(list, *choices);
        Notify(&ParameterObserver::OnUpdate);
    }
}

vek::BasicString& DynamicListParameter::GetChoice(vek::BasicString& out, unsigned index)
{
    if (choices == nullptr)
    {
        out.clear();
        return out;
    }
    return StringAt(*choices, index, out);
}

DoubleZeroString& DynamicListParameter::GetChoices(DoubleZeroString& out)
{
    if (choices != nullptr)
    {
        CopyStrings(*choices, out);
    }
    else
    {
        out.Empty();
    }
    return out;
}

unsigned DynamicListParameter::GetChoiceCount()
{
    return choices != nullptr ? choices->GetCount() : 0;
}
