// Registry values read back through the hive: any type code with any bytes (a DWORD of three
// bytes, a string without its NUL, ...) stored through the registry functions, or written into
// the hive file by another program as a value of another storage class. Every read must give
// back the stored bytes, answer ERROR_MORE_DATA to a buffer that is one byte too small and
// write nothing past the size it was given.

#include "fuzz/FuzzCheck.h"
#include "platform/Registry.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

std::string folder;
std::string hive;

void RemoveHive()
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    {
        unlink((hive + suffix).c_str());
    }
    rmdir(folder.c_str());
}

// Rewrites the value's row as another program could have left it: its data in a storage class
// of the input's choice, its type any 64-bit integer.
void Tamper(FuzzedDataProvider& input, const std::string& data)
{
    sqlite3* db = nullptr;
    FUZZ_CHECK(sqlite3_open(hive.c_str(), &db) == SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(db, "UPDATE vals SET type = ?1, data = ?2", -1, &update,
                                  nullptr) == SQLITE_OK);
    sqlite3_bind_int64(update, 1, input.ConsumeIntegral<int64_t>());
    switch (input.ConsumeIntegralInRange(0, 2))
    {
    case 0:
        sqlite3_bind_text(update, 2, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        break;
    case 1:
        sqlite3_bind_int64(update, 2, input.ConsumeIntegral<int64_t>());
        break;
    default:
        sqlite3_bind_double(update, 2, input.ConsumeFloatingPoint<double>());
        break;
    }
    FUZZ_CHECK(sqlite3_step(update) == SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(db);
}

// Reads the value as a careful caller does and as a careless one does; returns its bytes.
std::vector<unsigned char> ReadBack(HKEY key, const char* name, uint32_t* type)
{
    uint32_t size = 0;
    FUZZ_CHECK(platform::QueryRegistryValue(key, name, type, nullptr, &size) == ERROR_SUCCESS);
    // Exactly sized heap buffers: a write past the size given is an overflow that ASan reports.
    std::vector<unsigned char> bytes(size);
    uint32_t given = size;
    FUZZ_CHECK(platform::QueryRegistryValue(key, name, nullptr, bytes.data(), &given) ==
               ERROR_SUCCESS);
    FUZZ_CHECK(given == size);
    if (size > 0)
    {
        // Never null, also with no room at all: null would only ask for the size.
        const std::unique_ptr<unsigned char[]> shorter(new unsigned char[size - 1]);
        given = size - 1;
        FUZZ_CHECK(platform::QueryRegistryValue(key, name, nullptr, shorter.get(), &given) ==
                   ERROR_MORE_DATA);
        FUZZ_CHECK(given == size);
    }
    std::string listedName;
    uint32_t listedType = 0;
    std::vector<unsigned char> listed;
    FUZZ_CHECK(platform::EnumerateRegistryValue(key, 0, &listedName, &listedType, &listed) ==
               ERROR_SUCCESS);
    FUZZ_CHECK(listed == bytes && listedType == *type);
    FUZZ_CHECK(platform::EnumerateRegistryValue(key, 1, &listedName, &listedType, &listed) ==
               ERROR_NO_MORE_ITEMS);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where there is such a file system: the hive syncs every write.
    std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    name += "/hwprobe-registry-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(&name[0]) != nullptr);
    folder = name;
    hive = folder + "/registry.sqlite";
    setenv("HWPROBE_REGISTRY", hive.c_str(), 1);
    std::atexit(RemoveHive);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const uint32_t type = input.ConsumeIntegral<uint32_t>();
    const bool tamper = input.ConsumeBool();
    // Value names are C strings.
    const std::string name = input.ConsumeRandomLengthString(64).c_str();
    const std::string bytes = input.ConsumeRandomLengthString(4096);

    HKEY key = nullptr;
    FUZZ_CHECK(platform::CreateRegistryKey(HKEY_CURRENT_USER, "Software\\hwprobe-fuzz",
                                           KEY_ALL_ACCESS, &key) == ERROR_SUCCESS);
    FUZZ_CHECK(platform::SetRegistryValue(key, name.c_str(), type, bytes.data(),
                                          static_cast<uint32_t>(bytes.size())) == ERROR_SUCCESS);
    uint32_t readType = 0;
    if (!tamper)
    {
        const std::vector<unsigned char> read = ReadBack(key, name.c_str(), &readType);
        FUZZ_CHECK(readType == type);
        FUZZ_CHECK(std::string(read.begin(), read.end()) == bytes);
    }
    else
    {
        // The hive is closed while no key is open, so the other program finds it free.
        FUZZ_CHECK(platform::CloseRegistryKey(key) == ERROR_SUCCESS);
        Tamper(input, bytes);
        FUZZ_CHECK(platform::OpenRegistryKey(HKEY_CURRENT_USER, "Software\\hwprobe-fuzz",
                                             KEY_ALL_ACCESS, &key) == ERROR_SUCCESS);
        ReadBack(key, name.c_str(), &readType);
    }
    FUZZ_CHECK(platform::CloseRegistryKey(key) == ERROR_SUCCESS);
    FUZZ_CHECK(platform::DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\hwprobe-fuzz") ==
               ERROR_SUCCESS);
    return 0;
}
