#pragma once

#include "platform/Export.h"

class ParameterList;

// Told when a list it listens to is being destroyed, before its parameters are released.
class HWPROBE_API ParameterListListener
{
public:
    virtual void OnListDestroyed(ParameterList* list) = 0;

protected:
    // Lists never own or destroy their listeners.
    ~ParameterListListener() = default;
};
