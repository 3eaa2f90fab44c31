/*
 * Helpers for the hive tests: they build repeatable values, let SQLite judge a hive file, and run
 * code in forked processes. A child's result travels back through its exit status, so StartChild
 * and WaitForChild are used as a pair.
 */
#include "HiveTestSupport.h"

#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

std::string TestValueName(int index)
{
    return "Value" + std::to_string(index);
}

std::string TestValueData(int index)
{
    // Index 0 gives 1 byte and index 1 gives 1 + 7919 % 6000 = 1920.
    std::string data(1 + (index * 7919) % 6000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
    {
        data[i] = static_cast<char>(index * 31 + i * 17);
    }
    return data;
}

std::string IntegrityCheck(const std::string& path)
{
    sqlite3* connection = nullptr;
    std::string verdict = "cannot open " + path;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* check = nullptr;
        verdict = sqlite3_errmsg(connection);
        if (sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
        {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
    }
    // The statement must be finalized by now, or the close is refused as busy; a failed open can
    // leave a handle to close too.
    sqlite3_close(connection);
    return verdict;
}

pid_t StartChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
    {
        // _exit runs no exit handlers or static destructors, which would otherwise repeat the
        // parent's cleanup in the child.
        _exit(body());
    }
    return child;
}

int WaitForChild(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child)
    {
        return -1;
    }
    // A child killed by signal 9 gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
