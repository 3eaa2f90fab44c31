/*
 * Joins two variables of the creator, the selected index and the list of choices, either of which
 * may be absent. The index goes through the base class's bound-value helpers, while the choice
 * operations reach the list through a pointer, so changes to it show at once. Serialize exchanges
 * both in one record and touches neither variable until that record has been read to its end.
 */
#include "parameters/DynamicListParameter.h"

#include "parameters/StringLists.h"

#include <utility>

DynamicListParameter::DynamicListParameter(DoubleZeroString* choices, int* value, bool standalone)
    : Parameter(standalone), choices(choices)
{
    Bind(value);
}

void DynamicListParameter::ToString(vek::BasicString& out)
{
    if (const int* selected = Bound<int>())
    {
        // A negative index turns into a very large unsigned one, -1 into 4294967295, and so counts
        // as outside the choices.
        GetChoice(out, static_cast<unsigned>(*selected));
    }
}

void DynamicListParameter::SetChoices(DoubleZeroString list)
{
    if (choices != nullptr)
    {
        // The strings are copied before OnUpdate goes out, so an observer that asks for the
        // choices sees the new ones.
        CopyStrings(list, *choices);
        Notify(&ParameterObserver::OnUpdate);
    }
}

vek::BasicString& DynamicListParameter::GetChoice(vek::BasicString& out, unsigned index)
{
    if (choices == nullptr)
    {
        out.clear();
        return out;
    }
    return StringAt(*choices, index, out);
}

DoubleZeroString& DynamicListParameter::GetChoices(DoubleZeroString& out)
{
    if (choices != nullptr)
    {
        CopyStrings(*choices, out);
    }
    else
    {
        // `out` may hold strings from an earlier call; without a list it is emptied rather than
        // left as it was.
        out.Empty();
    }
    return out;
}

unsigned DynamicListParameter::GetChoiceCount()
{
    return choices != nullptr ? choices->GetCount() : 0;
}

void DynamicListParameter::Serialize(Archive* archive, unsigned)
{
    // The record is "DynamicList" { Selection, "Choices" { count, then per choice "Choice" {
    // length, characters } } }, with count and lengths unnamed. Writing and reading run the same
    // calls in the same order, so a change to one side changes the format of both.
    SerializeBound<int>(archive,
                        [this, archive](int& selection, bool writing)
                        {
                            OpenGroup(archive, "DynamicList");
                            SerializeInt32(archive, "Selection", selection);
                            OpenGroup(archive, "Choices");
                            // When writing, this is the number to store. When reading, the next
                            // call replaces it with the number in the data, and the loop below
                            // follows that.
                            uint32_t count = GetChoiceCount();
                            SerializeUnsigned32(archive, nullptr, count);
                            if (!writing)
                            {
                                archive->CheckLength(count);
                            }
                            // Choices read are kept apart until the whole record is read.
                            vek::Vector<vek::BasicString> read;
                            for (uint32_t i = 0; i < count; ++i)
                            {
                                OpenGroup(archive, "Choice");
                                vek::BasicString text;
                                if (writing)
                                {
                                    GetChoice(text, i);
                                }
                                uint32_t length = static_cast<uint32_t>(text.size());
                                SerializeUnsigned32(archive, nullptr, length);
                                if (!writing)
                                {
                                    // `text` needs its full length before SerializeBytes fills it
                                    // in place. A length that is refused throws here, before the
                                    // creator's list or index has changed.
                                    text = RoomFor(archive, length);
                                }
                                // Called for an empty choice as well, with a count of 0, unlike
                                // SerializeText, which leaves the characters out.
                                archive->SerializeBytes(&text[0], length, 1);
                                archive->EndGroup();
                                if (!writing)
                                {
                                    read.push_back(std::move(text));
                                }
                            }
                            archive->EndGroup();
                            archive->EndGroup();
                            for (const vek::BasicString& text : read)
                            {
                                // Without a list the choices are still read, to keep the archive
                                // in step, and then dropped.
                                if (choices != nullptr)
                                {
                                    choices->Add(text.c_str());
                                }
                            }
                        });
}
