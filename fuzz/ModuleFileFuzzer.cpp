// Arbitrary bytes as a test module: the plug-in manager finds the file, must refuse it, and
// must neither crash nor register anything from it.

#include "fuzz/FuzzCheck.h"
#include "pluginmanager/PluginIterator.h"
#include "pluginmanager/PluginManager.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

std::string folder;
std::string module;

void RemoveModule()
{
    unlink(module.c_str());
    rmdir(folder.c_str());
}

// Looks in the fuzzer's folder only and keeps the outcome of every file.
class Walk : public PluginManagerAPI::PluginManager
{
public:
    std::vector<Error> errors;

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& patterns) override
    {
        patterns.push_back(PluginManagerAPI::SearchPattern(folder, "*.tst", true));
    }
    ErrorResponse OnEndLoadDLL(std::string, Error error) override
    {
        errors.push_back(error);
        return ResponseContinue;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/tmp/hwprobe-module-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(name) != nullptr);
    folder = name;
    module = folder + "/fuzzed.tst";
    std::atexit(RemoveModule);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream file(module, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Walk walk;
    walk.Load();
    FUZZ_CHECK(walk.errors.size() == 1);
    FUZZ_CHECK(walk.errors[0] != PluginManagerAPI::PluginManager::ErrorNone);
    PluginManagerAPI::PluginIterator* iterator = walk.CreateIterator();
    FUZZ_CHECK(iterator->First() == nullptr);
    walk.ReleaseIterator(iterator);
    return 0;
}
