/*
 * Binds a parameter to its creator's string: both getters read that string, and every proposed
 * text, copies from another parameter included, goes through Set together with its validator.
 */
#include "parameters/StringParameter.h"

StringParameter::StringParameter(vek::BasicString* value, bool standalone) : Parameter(standalone)
{
    Bind(value);
}

void StringParameter::CopyValueFrom(Parameter* source)
{
    if (CanCopyFrom(source))
    {
        // The local text stays alive until SetString returns, which matters because the assignment
        // there captures only the pointer.
        vek::BasicString copied;
        source->GetString(copied);
        SetString(copied.c_str());
    }
}

void StringParameter::GetString(vek::BasicString& out)
{
    GetBound(&out);
}

void StringParameter::SetString(const char* proposed)
{
    if (proposed != nullptr)
    {
        // The assignment is handed over as a lambda, so the bound string is not touched before Set
        // runs it.
        Set(&ParameterObserver::ValidateString, proposed,
            [this, proposed] { *Bound<vek::BasicString>() = proposed; });
    }
}

void StringParameter::ToString(vek::BasicString& out)
{
    GetBound(&out);
}

void StringParameter::Record(Archive* archive, bool versionOne)
{
    SerializeRecord<vek::BasicString>(archive, "String", versionOne,
                                      [archive](vek::BasicString& value, bool writing)
                                      { SerializeText(archive, writing, "Value", value); });
}
