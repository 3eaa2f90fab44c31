/*
 * Binds a parameter to a nested list and passes observers and serialization on to that list. Both
 * ways of replacing the list first ask whether it already reaches this parameter, since a cycle
 * would leave recursive walks over the lists without an end.
 */
#include "parameters/SubListParameter.h"

#include "parameters/ParameterList.h"

SubListParameter::SubListParameter(ParameterList* list, bool standalone) : Parameter(standalone)
{
    Bind(list);
}

void SubListParameter::AddObserver(ParameterObserver* observer)
{
    Parameter::AddObserver(observer);
    if (ParameterList* list = Bound<ParameterList>())
    {
        list->AddObserverToAll(observer);
    }
}

void SubListParameter::RemoveObserver(ParameterObserver* observer)
{
    Parameter::RemoveObserver(observer);
    if (ParameterList* list = Bound<ParameterList>())
    {
        list->RemoveObserverFromAll(observer);
    }
}

void SubListParameter::SetValuePointer(void* pointer)
{
    // Refused silently: unlike SetList, this path neither validates nor notifies.
    if (!WouldHoldItself(static_cast<ParameterList*>(pointer)))
    {
        Bind(pointer);
    }
}

void SubListParameter::GetList(ParameterList** out)
{
    // With no list held, `*out` keeps what the caller put there.
    if (GetValuePointer() != nullptr && out != nullptr)
    {
        *out = Bound<ParameterList>();
    }
}

void SubListParameter::SetList(ParameterList* list)
{
    if (GetValuePointer() != nullptr && WouldHoldItself(list))
    {
        Notify(&ParameterObserver::OnUpdate);
        return;
    }
    Set(&ParameterObserver::ValidateList, list, [this, list] { Bind(list); });
}

void SubListParameter::ToString(vek::BasicString& out)
{
    if (GetValuePointer() != nullptr)
    {
        out = "ParameterList";
    }
}

void SubListParameter::Serialize(Archive* archive, unsigned)
{
    // With no list held, nothing is written or read.
    if (ParameterList* list = Bound<ParameterList>())
    {
        list->Serialize(archive);
    }
}

bool SubListParameter::WouldHoldItself(ParameterList* list)
{
    // Null never forms a cycle, so it passes. If list A holds list B and B holds this parameter,
    // both A and B are refused.
    return list != nullptr && list->ReachesParameter(this);
}
