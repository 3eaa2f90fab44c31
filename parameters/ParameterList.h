#pragma once

#include "common/src/base/memory/FrameworkObject.h"

// A typed list of configuration parameters. Holds nothing yet: parameters, sub-lists and
// their persistence are added with the configuration subsystem.
class HWPROBE_API ParameterList
{
public:
    ParameterList();
    virtual ~ParameterList();

    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;
};
