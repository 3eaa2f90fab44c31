#include "parameters/ParameterList.h"

ParameterList::ParameterList() = default;

ParameterList::~ParameterList() = default;
