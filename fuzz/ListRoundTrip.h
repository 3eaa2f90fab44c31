#pragma once

#include "fuzz/FuzzCheck.h"
#include "parameters/ParameterList.h"
#include "tests/parameters/EveryParameter.h"

#include <string>

// How the archive targets end: whatever a list of every parameter type holds after a fuzzed
// read must write, read back into a second such list without error, and write the same again.
// `Archive` writes when default-constructed and reads the data it is constructed with; `data`
// takes what a writing one wrote.
template <class Archive, class Data> std::string WrittenList(ParameterList& list, Data data)
{
    Archive archive;
    list.Serialize(&archive);
    return data(archive);
}

template <class Archive, class Data> void CheckListRoundTrip(ParameterList& list, Data data)
{
    const std::string written = WrittenList<Archive>(list, data);
    // Reading appends the choices of a dynamic list to those there: the copy starts with none.
    EveryVariable copyVariables;
    copyVariables.choices.Empty();
    ParameterList copy;
    PublishEvery(copy, copyVariables, nullptr);
    Archive reread(written);
    copy.Serialize(&reread);
    FUZZ_CHECK(WrittenList<Archive>(copy, data) == written);
}
