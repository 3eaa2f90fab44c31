#pragma once

#include <cstddef>
#include <cstdint>

namespace Detection
{

// The text forms of typed result values. A stored value is read by plug-ins built for either
// target, so these conversions depend neither on the width of `long` nor on the C runtime's
// printf and scanf, nor on the locale a host has set: real numbers always have a point.
namespace ValueText
{

// Plain decimal digits, with a leading '-' when negative. Each writes at most `size` bytes,
// NUL included (22 bytes hold every 64-bit value).
void FormatUnsigned(char* text, size_t size, uint64_t value);
void FormatSigned(char* text, size_t size, int64_t value);

// What printf's "%.<precision>g" prints for `value` with exact decimal digits: `precision`
// (1 to 20) significant digits rounded half to even, exponent form when the decimal exponent
// is below -4 or not below `precision`, trailing zeros removed. `size` should be at least 28.
void FormatGeneral(char* text, size_t size, double value, int precision);

// What printf's "%.<decimals>f" prints for `value` with exact decimal digits: every integer
// digit, then `decimals` (0 to 20) decimals rounded half to even, a '-' for any negative value
// (also one that rounds to zero). `size` should be at least 312 + `decimals` for any double.
void FormatFixed(char* text, size_t size, double value, int decimals);

// Scans of the first `length` bytes of `text` with scanf's rules: leading white space, an
// optional sign, then digits up to the first byte that cannot continue the number; no number
// reads as 0. The unsigned scans read decimal ("%lu") and store a negated magnitude modulo
// 2^N, the signed scans also take 0x and 0 prefixes ("%li"). A magnitude beyond the type's
// range gives its limit, as strtoul and strtol do.
uint32_t ScanUnsigned32(const char* text, size_t length);
int32_t ScanSigned32(const char* text, size_t length);
uint64_t ScanUnsigned64(const char* text, size_t length);
int64_t ScanSigned64(const char* text, size_t length);
float ScanFloat(const char* text, size_t length);
double ScanDouble(const char* text, size_t length);

// Whether the first `length` bytes of `text` begin with a number that scanf converts: "%li"
// when `real` is false, "%g" when it is true. The scans above read a text without one as 0;
// this tells that 0 from a written one.
bool BeginsWithNumber(const char* text, size_t length, bool real);

} // namespace ValueText
} // namespace Detection
