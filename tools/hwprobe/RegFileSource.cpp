/*
 * Serves a parsed REGEDIT4 file to the configuration reader as if it were the registry, and keeps
 * a record of what was asked. OpenKey and ReadValue answer from the file and write into the one
 * Record that all sources opened from the same root share. Taken marks the value delivered last as
 * used, so it has to be called before the next value is delivered. When the reading is over,
 * RefuseUnread compares the record with the whole file and refuses what was left over.
 */
#include "tools/hwprobe/RegFileSource.h"

#include "platform/Registry.h"
#include "tools/hwprobe/ClosestName.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/ShownText.h"

namespace
{

// A value's type as the file writes it.
std::string Form(uint32_t type)
{
    switch (type)
    {
    case REG_SZ:
        return "a quoted text";
    case REG_DWORD:
        return "dword:";
    case REG_BINARY:
        return "hex:";
    default:
        char text[24];
        std::snprintf(text, sizeof text, "hex(%x):", static_cast<unsigned>(type));
        return text;
    }
}

std::string Quoted(const std::string& text)
{
    return '"' + Shown(text) + '"';
}

// The closest of the names asked for at `key`, as a clause of a refusal.
std::string Closest(const std::string& name, size_t key,
                    const std::vector<std::pair<size_t, std::string>>& asked)
{
    std::vector<std::string> candidates;
    for (const auto& each : asked)
    {
        if (each.first == key)
        {
            candidates.push_back(each.second);
        }
    }
    // Without a close enough name, the advice is to remove the entry instead.
    const std::string closest = ClosestName::Find(name, candidates);
    return closest.empty() ? "remove it" : "did you mean " + Quoted(closest) + "?";
}

} // namespace

RegFileSource::RegFileSource(const RegFileReader& file, size_t key, Record& record)
    : file(file), key(key), record(record)
{
}

std::unique_ptr<Detection::RegConfigSource> RegFileSource::OpenKey(const char* path) const
{
    // Recorded before the lookup, so that names the file does not hold are kept too: those are the
    // ones a misspelt key is compared with.
    record.askedKeys.emplace_back(key, path);
    const size_t found = file.Find(key, path);
    if (found == RegFileReader::None)
    {
        return nullptr;
    }
    record.opened.insert(found);
    // The new source refers to the same file and record, so both must outlive it.
    return std::make_unique<RegFileSource>(file, found, record);
}

bool RegFileSource::ReadValue(const char* name, uint32_t type, std::vector<char>* data) const
{
    // A null name asks for the nameless value, which the file reader keeps under the empty name.
    const std::string asked = name != nullptr ? name : "";
    record.askedValues.emplace_back(key, asked);
    const RegFileReader::Value* value = file.FindValue(key, asked);
    if (value == nullptr)
    {
        return false;
    }
    // The caller is told the same as for a missing value; only the record knows that the value is
    // there in another type.
    if (value->value.type != type)
    {
        record.mismatched.emplace_back(value, type);
        return false;
    }
    record.delivered.insert(value);
    // The set keeps what was delivered for RefuseUnread, while this pointer lets Taken find the
    // latest value.
    record.last = value;
    data->assign(value->value.data.begin(), value->value.data.end());
    return true;
}

unsigned RegFileSource::Taken(Record& record)
{
    if (record.last == nullptr)
    {
        return 0;
    }
    record.taken.insert(record.last);
    return record.last->line;
}

void RegFileSource::RefuseUnread(const RegFileReader& file, const Record& record,
                                 SettingsEdit& edit)
{
    // The top key is handed to the first source rather than opened, so it counts as read without
    // being in the set. That also keeps the parent of an unread key a real index, since only the
    // top key has None.
    const auto read = [&](size_t key) { return key == 0 || record.opened.count(key) != 0; };
    std::set<const RegFileReader::Value*> mismatched;
    for (const auto& each : record.mismatched)
    {
        const RegFileReader::Value& value = *each.first;
        // Remembered so that the pass over the keys below does not refuse the same value again as
        // an unknown setting.
        mismatched.insert(&value);
        edit.Refuse("the value " + Quoted(value.value.name) + " is " + Form(value.value.type) +
                        ", but hwprobe reads it only as " + Form(each.second) +
                        "; write it as config export --format reg does.",
                    value.line, 1);
    }
    const std::vector<RegFileReader::Key>& keys = file.Keys();
    for (size_t key = 0; key < keys.size(); ++key)
    {
        if (!read(key))
        {
            // Only the highest key that was not read: those below it go with it.
            if (read(keys[key].parent))
            {
                const std::string& name = keys[key].name;
                // Cuts the parent's full name and one backslash, leaving the last name, such as
                // Axis of Game\Axis, to compare with the names asked for below that parent.
                edit.Refuse("the key [" + Shown(name) + "] holds no list of the configuration; " +
                                Closest(name.substr(keys[keys[key].parent].name.size() + 1),
                                        keys[key].parent, record.askedKeys),
                            keys[key].line, 1);
            }
            continue;
        }
        for (const RegFileReader::Value& value : keys[key].values)
        {
            const std::string name = Quoted(value.value.name);
            if (mismatched.count(&value) != 0)
            {
                continue;
            }
            if (record.delivered.count(&value) == 0)
            {
                edit.Refuse("the value " + name + " of the key [" + Shown(keys[key].name) +
                                "] is no setting of the configuration; " +
                                Closest(value.value.name, key, record.askedValues),
                            value.line, 1);
            }
            else if (record.taken.count(&value) == 0)
            {
                // The value was asked for and had the right type, yet its setting did not take it,
                // so the fault lies in the data, and the type decides which advice fits.
                edit.Refuse("the value " + name + " holds " +
                                (value.value.type == REG_SZ
                                     ? "a text that is no number; write a number, as \"42\"."
                                     : "more than the 4 bytes of an index; write it as dword: "
                                       "and 8 hex digits."),
                            value.line, 1);
            }
        }
    }
}
