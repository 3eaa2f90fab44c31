#pragma once

#include "common/src/base/BasicString.h"
#include "results/DoubleZeroString.h"

// Helpers of the selection parameters over lists of texts.

// `to` becomes a copy of every string of `from`. A list's own copy stops at its first empty
// string, but an entry list may hold empty entries.
void CopyStrings(const DoubleZeroString& from, DoubleZeroString& to);

// `out` becomes the string at `index`, or the empty text when there is none; returns `out`.
vek::BasicString& StringAt(const DoubleZeroString& list, unsigned index, vek::BasicString& out);
