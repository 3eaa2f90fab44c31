/*
 * Proposes the settings of a REGEDIT4 text to an edit. The text is parsed first, then checked for
 * the key of the root list, then read by SavedSettings through a RegFileSource; a failure in the
 * first two steps is refused once and ends the reading. The record filled on the way is the input
 * of the last step.
 */
#include "tools/hwprobe/RegSettingsReader.h"

#include "parameters/ParameterList.h"
#include "tools/hwprobe/RegFileReader.h"
#include "tools/hwprobe/RegFileSource.h"
#include "tools/hwprobe/SavedSettings.h"
#include "tools/hwprobe/SettingsEdit.h"
#include "tools/hwprobe/SettingsModel.h"
#include "tools/hwprobe/ShownText.h"

void RegSettingsReader::Read(const std::string& text, const SettingsModel& model,
                             SettingsEdit& edit)
{
    RegFileReader file;
    std::string refusal;
    unsigned line = 0;
    unsigned column = 0;
    if (!file.Read(text, &refusal, &line, &column))
    {
        edit.Refuse(refusal, line, column);
        return;
    }
    // Without the key of the list, every other key and value would be refused one by one.
    const vek::BasicString name = model.Root().list->GetName();
    const std::string list(name.data(), name.size());
    const RegFileReader::Key& top = file.Keys().front();
    if (file.Find(0, list) == RegFileReader::None)
    {
        edit.Refuse("the key [" + Shown(top.name) + "] holds no key " + Shown(list) +
                        ", where a saved configuration keeps its settings; export the key it was "
                        "saved at, the KEY of detect --save KEY, with hwprobe config export "
                        "--format reg KEY.",
                    top.line, 1);
        return;
    }
    // Holds pointers into the values of `file`, which therefore has to stay unchanged until
    // RefuseUnread is done.
    RegFileSource::Record record;
    const RegFileSource root(file, 0, record);
    SavedSettings saved;
    saved.Read(root, std::string(), model, edit,
               [&record] { return RegFileSource::Taken(record); });
    // Has to come last: before the reading every value and every key below the top would count as
    // unread.
    RegFileSource::RefuseUnread(file, record, edit);
}
