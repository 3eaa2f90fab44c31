#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

// What the hive's reliability tests share: test data that shows a torn or mixed-up value, the
// hive's own verdict on its file, and child processes.

// The i-th test value's name and data. Data lengths run up to 6000 bytes, so a value spans
// several pages of the file, and every byte depends on the index.
std::string TestValueName(int index);
std::string TestValueData(int index);

// PRAGMA integrity_check on the file: "ok" when it is sound. Opened for writing, as the
// registry opens it, so that a write-ahead log left by a killed process is recovered first.
std::string IntegrityCheck(const std::string& path);

// Runs `body` in a forked child, which leaves with _exit(its result).
pid_t StartChild(const std::function<int()>& body);

// The child's exit status, or 128 plus the signal that ended it, as a shell reports it.
int WaitForChild(pid_t child);

// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
