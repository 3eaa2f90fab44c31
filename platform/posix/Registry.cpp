#include "platform/Registry.h"

#include "platform/DebugOutput.h"
#include "platform/posix/RegistryBatching.h"
#include "platform/posix/RegistryHandleTable.h"
#include "platform/posix/RegistryHive.h"
#include "platform/posix/RegistryHiveFile.h"
#include "platform/posix/RegistryKeyStore.h"
#include "platform/posix/RegistryTransaction.h"

#include <cstdio>
#include <mutex>

namespace platform
{
namespace
{

// The limits the Windows documentation gives; names come from outside.
const size_t MaxKeyNameLength = 255;
const size_t MaxValueNameLength = 16383;

const uint32_t AllAccess = 0xFFFFFFFFu;

// All constant-initialised: loading the library runs nothing. The hive stays open while a
// handle or a batch is, and otherwise only for the length of a call, so that nothing outlives
// the last handle and a test may point HWPROBE_REGISTRY elsewhere between uses. A SQLite
// connection does not survive fork(): a child must not use the handles its parent had open when
// it forked. The lock is recursive because a batch holds it from its start to its end, while
// the calls inside it take it again.
std::recursive_mutex registryLock;
RegistryHandleTable* openKeys = nullptr;
RegistryHive* hive = nullptr;
char lastHiveError[8192];

// The batch open on the thread that holds the lock: how many batches nest, the transaction of
// the outermost, and the first failure inside it, after which nothing more reaches the hive
// (SQLite may have rolled the transaction back already) and the batch is rolled back.
int batchDepth = 0;
RegistryTransaction* batchTransaction = nullptr;
long batchResult = ERROR_SUCCESS;

void KeepFailure(const std::string& failure)
{
    if (!failure.empty())
    {
        std::snprintf(lastHiveError, sizeof lastHiveError, "%s", failure.c_str());
    }
}

// Written after the lock is let go (unless a batch holds it), so that a debugger-output
// handler may itself use the registry.
void ReportFailure(const std::string& failure)
{
    if (!failure.empty())
    {
        WriteDebugOutput((failure + "\n").c_str());
    }
}

// Opens the hive for reading, or for writing when `write`. A hive open for reading gives way to
// one open for writing: handles name key ids, which both see alike.
long OpenHive(bool write, std::string* failure)
{
    if (hive != nullptr && (hive->ForWriting() || !write))
    {
        return ERROR_SUCCESS;
    }
    delete hive;
    hive = nullptr;
    const std::string path = LocateRegistryHive();
    if (path.empty())
    {
        *failure = "there is no place for the registry file: HWPROBE_REGISTRY, XDG_CONFIG_HOME "
                   "and HOME are all unset; set one of them.";
        return ERROR_PATH_NOT_FOUND;
    }
    hive = new RegistryHive;
    const long result = hive->Open(path, write);
    if (result != ERROR_SUCCESS)
    {
        *failure = hive->TakeFailure();
        delete hive;
        hive = nullptr;
    }
    return result;
}

void CloseHiveWhenIdle()
{
    if (batchDepth == 0 && (openKeys == nullptr || openKeys->Empty()))
    {
        delete openKeys;
        openKeys = nullptr;
        delete hive;
        hive = nullptr;
    }
}

bool Resolve(HKEY handle, RegistryHandleTable::Entry* entry)
{
    if (const int64_t root = RegistryHive::RootKeyId(handle))
    {
        *entry = RegistryHandleTable::Entry{root, AllAccess};
        return true;
    }
    return openKeys != nullptr && openKeys->Find(handle, entry);
}

HKEY AddHandle(int64_t key, uint32_t access)
{
    if (openKeys == nullptr)
    {
        openKeys = new RegistryHandleTable;
    }
    return openKeys->Add(key, access);
}

// Runs `operation` on the key behind `handle` under the lock, with the hive open for reading or,
// when the operation `writes`, for writing. A failure of the hive is kept for
// GetRegistryHiveError and written to the debugger output; inside a batch it dooms the batch.
template <typename Operation>
long OnKey(HKEY handle, uint32_t needed, bool writes, Operation operation)
{
    std::string failure;
    long result = ERROR_SUCCESS;
    {
        std::lock_guard<std::recursive_mutex> hold(registryLock);
        RegistryHandleTable::Entry entry;
        if (!Resolve(handle, &entry))
        {
            return ERROR_INVALID_HANDLE;
        }
        if ((entry.access & needed) != needed)
        {
            return ERROR_ACCESS_DENIED;
        }
        if (batchDepth > 0 && batchResult != ERROR_SUCCESS)
        {
            return batchResult;
        }
        result = OpenHive(writes, &failure);
        if (result == ERROR_SUCCESS)
        {
            RegistryKeyStore store(*hive);
            result = operation(store, entry.key);
            failure = hive->TakeFailure();
        }
        if (batchDepth > 0 && !failure.empty())
        {
            batchResult = result;
        }
        CloseHiveWhenIdle();
        KeepFailure(failure);
    }
    ReportFailure(failure);
    return result;
}

// Key names between backslashes; empty ones (doubled or trailing backslashes) are skipped.
long SplitKeyPath(const char* subKey, std::vector<std::string>* names)
{
    if (subKey == nullptr)
    {
        return ERROR_SUCCESS;
    }
    if (*subKey == '\\')
    {
        return ERROR_BAD_PATHNAME;
    }
    std::string name;
    for (const char* next = subKey;; ++next)
    {
        if (*next != '\\' && *next != '\0')
        {
            name += *next;
            continue;
        }
        if (name.size() > MaxKeyNameLength)
        {
            return ERROR_INVALID_PARAMETER;
        }
        if (!name.empty())
        {
            names->push_back(name);
            name.clear();
        }
        if (*next == '\0')
        {
            return ERROR_SUCCESS;
        }
    }
}

long ValueName(const char* name, std::string* valueName)
{
    *valueName = name != nullptr ? name : "";
    return valueName->size() > MaxValueNameLength ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

long OpenOrCreate(HKEY root, const char* subKey, uint32_t access, HKEY* key, bool create,
                  uint32_t* disposition)
{
    std::vector<std::string> names;
    const long split = key == nullptr ? ERROR_INVALID_PARAMETER : SplitKeyPath(subKey, &names);
    if (split != ERROR_SUCCESS)
    {
        return split;
    }
    return OnKey(root, 0, create,
                 [&](RegistryKeyStore& store, int64_t from)
                 {
                     int64_t found = 0;
                     bool created = false;
                     const long result = create ? store.CreatePath(from, names, &found, &created)
                                                : store.OpenPath(from, names, &found);
                     if (result == ERROR_SUCCESS)
                     {
                         *key = AddHandle(found, access);
                         if (disposition != nullptr)
                         {
                             *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
                         }
                     }
                     return result;
                 });
}

} // namespace

long CreateRegistryKey(HKEY root, const char* subKey, uint32_t access, HKEY* key,
                       uint32_t* disposition)
{
    return OpenOrCreate(root, subKey, access, key, true, disposition);
}

long OpenRegistryKey(HKEY root, const char* subKey, uint32_t access, HKEY* key)
{
    return OpenOrCreate(root, subKey, access, key, false, nullptr);
}

long QueryRegistryValue(HKEY key, const char* name, uint32_t* type, void* data, uint32_t* size)
{
    std::string valueName;
    // No value can have a name longer than the limit: asking for one finds nothing.
    const long named = ValueName(name, &valueName);
    if (named != ERROR_SUCCESS || (data != nullptr && size == nullptr))
    {
        return named != ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER;
    }
    return OnKey(key, KEY_QUERY_VALUE, false,
                 [&](RegistryKeyStore& store, int64_t id)
                 { return store.QueryValue(id, valueName, type, data, size); });
}

long SetRegistryValue(HKEY key, const char* name, uint32_t type, const void* data, uint32_t size)
{
    std::string valueName;
    const long named = ValueName(name, &valueName);
    if (named != ERROR_SUCCESS || (data == nullptr && size != 0))
    {
        return named != ERROR_SUCCESS ? named : ERROR_NOACCESS;
    }
    return OnKey(key, KEY_SET_VALUE, true,
                 [&](RegistryKeyStore& store, int64_t id)
                 { return store.SetValue(id, valueName, type, data, size); });
}

long CloseRegistryKey(HKEY key)
{
    if (RegistryHive::RootKeyId(key) != 0)
    {
        return ERROR_SUCCESS;
    }
    std::lock_guard<std::recursive_mutex> hold(registryLock);
    if (openKeys == nullptr || !openKeys->Remove(key))
    {
        return ERROR_INVALID_HANDLE;
    }
    CloseHiveWhenIdle();
    return ERROR_SUCCESS;
}

long EnumerateRegistryKey(HKEY key, uint32_t index, std::string* name)
{
    return OnKey(key, KEY_ENUMERATE_SUB_KEYS, false,
                 [&](RegistryKeyStore& store, int64_t id)
                 { return store.EnumerateKey(id, index, name); });
}

long EnumerateRegistryValue(HKEY key, uint32_t index, std::string* name, uint32_t* type,
                            std::vector<unsigned char>* data)
{
    return OnKey(key, KEY_QUERY_VALUE, false,
                 [&](RegistryKeyStore& store, int64_t id)
                 { return store.EnumerateValue(id, index, name, type, data); });
}

long DeleteRegistryTree(HKEY root, const char* subKey)
{
    std::vector<std::string> names;
    const long split = SplitKeyPath(subKey, &names);
    if (split != ERROR_SUCCESS)
    {
        return split;
    }
    // Deleting what is below the handle itself changes it: it needs the rights to list and
    // change it. A named subkey is reached by the call itself, as RegDeleteTreeA opens it.
    const uint32_t needed =
        names.empty() ? KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_ENUMERATE_SUB_KEYS : 0;
    return OnKey(root, needed, true,
                 [&](RegistryKeyStore& store, int64_t id) { return store.DeleteTree(id, names); });
}

std::string GetRegistryHiveError()
{
    std::lock_guard<std::recursive_mutex> hold(registryLock);
    return lastHiveError;
}

void BeginRegistryBatch()
{
    registryLock.lock();
    if (batchDepth++ > 0)
    {
        return;
    }
    std::string failure;
    batchResult = OpenHive(true, &failure);
    if (batchResult == ERROR_SUCCESS)
    {
        batchTransaction = new RegistryTransaction(*hive, true);
        batchResult = batchTransaction->Begun();
        failure = hive->TakeFailure();
    }
    KeepFailure(failure);
    ReportFailure(failure);
}

long EndRegistryBatch(bool commit)
{
    long result = batchResult;
    if (result == ERROR_SUCCESS && !commit)
    {
        result = ERROR_CANCELLED;
    }
    std::string failure;
    if (--batchDepth > 0)
    {
        // An inner batch left without Commit (an exception on its way out) takes the whole
        // batch with it.
        batchResult = result;
    }
    else
    {
        if (batchTransaction != nullptr && result == ERROR_SUCCESS)
        {
            result = batchTransaction->Commit();
        }
        delete batchTransaction;
        batchTransaction = nullptr;
        if (hive != nullptr)
        {
            failure = hive->TakeFailure();
        }
        batchResult = ERROR_SUCCESS;
        CloseHiveWhenIdle();
        KeepFailure(failure);
    }
    registryLock.unlock();
    ReportFailure(failure);
    return result;
}

} // namespace platform
