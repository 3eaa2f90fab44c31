// The text archive over arbitrary text: the parser, then a parameter list with one parameter of
// every type read from what it parsed. Both may refuse the text only with an ArchiveError that
// says where, or run out of memory with vek::MemoryException. Whatever the list holds then must
// write a text that parses, reads into a second list without error and writes the same text.

#include "archive/ArchiveError.h"
#include "archive/JsonArchive.h"
#include "common/src/base/memory/MemoryException.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ListRoundTrip.h"
#include "parameters/ParameterList.h"
#include "tests/parameters/EveryParameter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{

// A refusal names the line and column of the data.
void CheckRefusal(const ArchiveError& error)
{
    const std::string message = error.what();
    FUZZ_CHECK(message.find("line ") != std::string::npos);
    FUZZ_CHECK(message.find("column ") != std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<JsonArchive> fuzzed;
    try
    {
        fuzzed =
            std::make_unique<JsonArchive>(std::string(reinterpret_cast<const char*>(data), size));
    }
    catch (const ArchiveError& error)
    {
        CheckRefusal(error);
        return 0;
    }

    EveryVariable variables;
    ParameterList list;
    PublishEvery(list, variables, nullptr);
    try
    {
        list.Serialize(fuzzed.get());
    }
    catch (const ArchiveError& error)
    {
        CheckRefusal(error);
    }
    catch (const vek::MemoryException&)
    {
    }

    CheckListRoundTrip<JsonArchive>(list,
                                    [](const JsonArchive& archive) { return archive.Text(); });
    return 0;
}
