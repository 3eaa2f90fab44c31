/*
 * Copies lists and reads entries by index, turning a null entry into empty text.
 */
#include "parameters/StringLists.h"

void CopyStrings(const DoubleZeroString& from, DoubleZeroString& to)
{
    // Emptying `to` would otherwise destroy the strings about to be copied.
    if (&from == &to)
    {
        return;
    }
    to.Empty();
    for (unsigned i = 0; i < from.GetCount(); ++i)
    {
        to.Add(from.Get(i));
    }
}

vek::BasicString& StringAt(const DoubleZeroString& list, unsigned index, vek::BasicString& out)
{
    const char* text = list.Get(index);
    out = text != nullptr ? text : "";
    return out;
}
