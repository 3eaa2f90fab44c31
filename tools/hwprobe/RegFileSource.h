#pragma once

#include "parameters/RegConfigSource.h"
#include "tools/hwprobe/RegFileReader.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class SettingsEdit;

// A key of a REGEDIT4 file, read as RegConfigReader reads a key of the registry. What the
// reading asks of the file is recorded, shared by the key and every key opened from it: so the
// values it took can be told by their lines, and what it never read, or found of another type
// than the one it reads, refused.
class RegFileSource final : public Detection::RegConfigSource
{
public:
    struct Record
    {
        std::set<size_t> opened;                                 // keys opened
        std::vector<std::pair<size_t, std::string>> askedKeys;   // by the key asked below
        std::vector<std::pair<size_t, std::string>> askedValues; // by their key
        std::set<const RegFileReader::Value*> delivered;
        std::set<const RegFileReader::Value*> taken;
        std::vector<std::pair<const RegFileReader::Value*, uint32_t>> mismatched; // type asked
        const RegFileReader::Value* last = nullptr;
    };

    RegFileSource(const RegFileReader& file, size_t key, Record& record);

    std::unique_ptr<RegConfigSource> OpenKey(const char* path) const override;
    bool ReadValue(const char* name, uint32_t type, std::vector<char>* data) const override;

    // The value last read was taken by its setting: its line.
    static unsigned Taken(Record& record);

    // Refuses in `edit`, at their lines, every value of a key that was read which was never
    // asked for, found of another type, or not taken, and every key below one that was read
    // which was never opened, each with the closest name that was asked for there.
    static void RefuseUnread(const RegFileReader& file, const Record& record, SettingsEdit& edit);

private:
    const RegFileReader& file;
    size_t key;
    Record& record;
};
