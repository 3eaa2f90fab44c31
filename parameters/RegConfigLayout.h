#pragma once

#include "common/src/base/BasicString.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "platform/Registry.h"

// Where a parameter list lives in the registry: shared by the writer and the reader, so that
// what one writes the other finds.
namespace Detection
{

// The key of `list` below the path `subKey`: the path, a backslash unless the path is empty or
// already ends in one, then the list's name. A null path is an empty one.
vek::BasicString RegConfigKeyPath(const char* subKey, ParameterList* list);

// The value that holds a dynamic list's choices: the parameter's name followed by "choices".
vek::BasicString RegConfigChoicesName(Parameter* parameter);

// Walks the parameters of `list` in order, the count read once: each nested list that a SubList
// parameter holds goes to `nested`, every other parameter to `parameter`.
template <class Nested, class Other>
void VisitRegConfigSection(ParameterList* list, Nested nested, Other parameter)
{
    const unsigned count = list->GetCount();
    for (unsigned i = 0; i < count; ++i)
    {
        Parameter* at = list->GetAt(i);
        if (at == nullptr)
        {
            continue;
        }
        if (at->GetType() != ParameterType::SubList)
        {
            parameter(at);
            continue;
        }
        ParameterList* held = nullptr;
        at->GetList(&held);
        if (held != nullptr)
        {
            nested(held);
        }
    }
}

// Opens the key of `list` below `root` and `subKey` with full access (with `create`, creating
// it and the keys on its way) and calls `section` with it. The key is closed again however
// `section` ends; a key that cannot be opened ends the call without effect.
template <class Section>
void OnRegConfigKey(HKEY root, const char* subKey, ParameterList* list, bool create,
                    Section section)
{
    if (list == nullptr)
    {
        return;
    }
    const vek::BasicString path = RegConfigKeyPath(subKey, list);
    HKEY key = nullptr;
    const long opened = create
                            ? platform::CreateRegistryKey(root, path.c_str(), KEY_ALL_ACCESS, &key)
                            : platform::OpenRegistryKey(root, path.c_str(), KEY_ALL_ACCESS, &key);
    if (opened != ERROR_SUCCESS)
    {
        return;
    }
    try
    {
        section(key);
    }
    catch (...)
    {
        platform::CloseRegistryKey(key);
        throw;
    }
    platform::CloseRegistryKey(key);
}

} // namespace Detection
