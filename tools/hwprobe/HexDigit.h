#pragma once

// The value of the hex digit `c` (either case), or -1 when it is none.
int HexDigit(char c);
