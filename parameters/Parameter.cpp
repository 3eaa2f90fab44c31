#include "parameters/Parameter.h"

#include <algorithm>
#include <utility>

Parameter::Parameter(bool standalone)
    : id(-1), standalone(standalone), enabled(true), readOnly(false), value(nullptr)
{
}

Parameter::~Parameter() = default;

void Parameter::SetName(vek::BasicString newName)
{
    name = std::move(newName);
}

void Parameter::SetLabel(vek::BasicString newLabel)
{
    label = std::move(newLabel);
}

void Parameter::SetDescription(vek::BasicString newDescription)
{
    description = std::move(newDescription);
}

const char* Parameter::GetName()
{
    return name.c_str();
}

const char* Parameter::GetLabel()
{
    return label.c_str();
}

const char* Parameter::GetDescription()
{
    return description.c_str();
}

void Parameter::SetEnabled(bool newEnabled)
{
    enabled = newEnabled;
    Notify(&ParameterObserver::OnUpdate);
}

void Parameter::SetReadOnly(bool newReadOnly)
{
    readOnly = newReadOnly;
    Notify(&ParameterObserver::OnUpdate);
}

bool Parameter::IsEnabled()
{
    return enabled;
}

bool Parameter::IsReadOnly()
{
    return readOnly;
}

void Parameter::AddObserver(ParameterObserver* observer)
{
    if (observer != nullptr &&
        std::find(observers.begin(), observers.end(), observer) == observers.end())
    {
        observers.push_back(observer);
    }
}

void Parameter::RemoveObserver(ParameterObserver* observer)
{
    const auto found = std::find(observers.begin(), observers.end(), observer);
    if (found != observers.end())
    {
        *found = observers.back();
        observers.pop_back();
    }
}

void Parameter::Release()
{
    delete this;
}

void Parameter::Notify(void (ParameterObserver::*notification)(Parameter*))
{
    for (size_t i = 0; i < observers.size(); ++i)
    {
        (observers[i]->*notification)(this);
    }
}

// Accessors of the types a class does not serve.

void Parameter::CopyValueFrom(Parameter*) {}
void Parameter::GetList(ParameterList**) {}
void Parameter::GetMatrix44(Matrix44f*) {}
void Parameter::GetMatrix33(Matrix33f*) {}
void Parameter::GetMatrix22(Matrix22f*) {}
void Parameter::GetVector4(Vector4f*) {}
void Parameter::GetVector3(Vector3f*) {}
void Parameter::GetVector2(Vector2f*) {}
void Parameter::GetRGBColor(RGBColorValue*) {}
void Parameter::GetBool(bool*) {}
void Parameter::GetString(vek::BasicString&) {}
void Parameter::GetFloat(float*) {}
void Parameter::GetInt(int*) {}
void Parameter::SetList(ParameterList*) {}
void Parameter::SetMatrix44(Matrix44f) {}
void Parameter::SetMatrix33(Matrix33f) {}
void Parameter::SetMatrix22(Matrix22f) {}
void Parameter::SetVector4(Vector4f) {}
void Parameter::SetVector3(Vector3f) {}
void Parameter::SetVector2(Vector2f) {}
void Parameter::SetRGBColor(RGBColorValue) {}
void Parameter::SetBool(bool) {}
void Parameter::SetString(const char*) {}
void Parameter::SetFloat(float) {}
void Parameter::SetInt(int) {}
