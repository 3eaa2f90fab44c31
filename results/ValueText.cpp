#include "results/ValueText.h"

#include <cassert>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace Detection
{
namespace ValueText
{
namespace
{

// ---- Formatting -------------------------------------------------------------------------

// Appends to a bounded buffer, always leaving room for the NUL.
class Writer
{
public:
    Writer(char* text, size_t size) : text(text), size(size) {}
    ~Writer() { text[at] = '\0'; }

    void Put(char c)
    {
        if (at + 1 < size)
        {
            text[at++] = c;
        }
    }
    void Put(const char* s, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
        {
            Put(s[i]);
        }
    }
    void Put(const char* s) { Put(s, std::strlen(s)); }

private:
    char* text;
    size_t size;
    size_t at = 0;
};

void FormatMagnitude(char* text, size_t size, uint64_t magnitude, bool negative)
{
    char digits[20];
    size_t count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    Writer out(text, size);
    if (negative)
    {
        out.Put('-');
    }
    while (count != 0)
    {
        out.Put(digits[--count]);
    }
}

// An unsigned integer of up to 2^1024 * 5^1074 in base 10^9, least significant limb first:
// large enough for the exact value of any double scaled to an integer.
class DecimalInteger
{
public:
    explicit DecimalInteger(uint64_t value)
    {
        do
        {
            limbs[count++] = static_cast<uint32_t>(value % LimbBase);
            value /= LimbBase;
        } while (value != 0);
    }

    // Multiplies by factor^times, factor below 2^32.
    void MultiplyByPower(uint32_t factor, uint32_t chunkFactor, int chunkExponent, int times)
    {
        for (; times >= chunkExponent; times -= chunkExponent)
        {
            Multiply(chunkFactor);
        }
        uint32_t rest = 1;
        for (; times > 0; --times)
        {
            rest *= factor;
        }
        Multiply(rest);
    }

    // Writes the decimal digits, most significant first, without leading zeros; returns how
    // many.
    size_t Digits(char* out) const
    {
        size_t at = 0;
        for (size_t i = count; i-- > 0;)
        {
            char limb[9];
            uint32_t value = limbs[i];
            for (int d = 8; d >= 0; --d)
            {
                limb[d] = static_cast<char>('0' + value % 10);
                value /= 10;
            }
            int first = 0;
            if (i + 1 == count)
            {
                while (first < 8 && limb[first] == '0')
                {
                    ++first;
                }
            }
            for (int d = first; d < 9; ++d)
            {
                out[at++] = limb[d];
            }
        }
        return at;
    }

    static constexpr size_t MaxDigits = 9 * 90;

private:
    static constexpr uint32_t LimbBase = 1000000000;

    void Multiply(uint32_t factor)
    {
        uint64_t carry = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const uint64_t product = static_cast<uint64_t>(limbs[i]) * factor + carry;
            limbs[i] = static_cast<uint32_t>(product % LimbBase);
            carry = product / LimbBase;
        }
        while (carry != 0)
        {
            assert(count < sizeof(limbs) / sizeof(limbs[0]));
            limbs[count++] = static_cast<uint32_t>(carry % LimbBase);
            carry /= LimbBase;
        }
    }

    uint32_t limbs[90] = {};
    size_t count = 0;
};

// Rounds digits[0 .. count) to `keep` digits, half to even. Returns true when the rounding
// carried out of the first digit (the kept digits are then all zero).
bool RoundDigits(char* digits, size_t count, size_t keep)
{
    if (count <= keep)
    {
        return false;
    }
    bool up = digits[keep] > '5';
    if (digits[keep] == '5')
    {
        bool tail = false;
        for (size_t i = keep + 1; i < count && !tail; ++i)
        {
            tail = digits[i] != '0';
        }
        up = tail || (keep > 0 && (digits[keep - 1] - '0') % 2 == 1);
    }
    for (size_t i = keep; up && i-- > 0;)
    {
        if (digits[i] == '9')
        {
            digits[i] = '0';
        }
        else
        {
            ++digits[i];
            up = false;
        }
    }
    return up;
}

// ---- Scanning ---------------------------------------------------------------------------

struct ScannedInteger
{
    uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false;
};

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z')
    {
        return c - 'A' + 10;
    }
    return 36;
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The number at the start of text[0 .. length): white space, sign, digits in base 10 or, with
// `anyBase`, in the base its prefix names. The magnitude stops growing at `limit`.
ScannedInteger ScanInteger(const char* text, size_t length, bool anyBase, uint64_t limit)
{
    ScannedInteger result;
    size_t at = 0;
    while (at < length && IsSpace(text[at]))
    {
        ++at;
    }
    if (at < length && (text[at] == '+' || text[at] == '-'))
    {
        result.negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (anyBase && at < length && text[at] == '0')
    {
        base = 8;
        if (at + 2 < length && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
            DigitValue(text[at + 2]) < 16)
        {
            base = 16;
            at += 2;
        }
    }
    for (; at < length && DigitValue(text[at]) < base; ++at)
    {
        const uint64_t digit = static_cast<uint64_t>(DigitValue(text[at]));
        if (result.overflow || result.magnitude > (limit - digit) / static_cast<uint64_t>(base))
        {
            result.overflow = true;
            continue;
        }
        result.magnitude = result.magnitude * static_cast<uint64_t>(base) + digit;
    }
    return result;
}

uint64_t ScanUnsigned(const char* text, size_t length, uint64_t max)
{
    const ScannedInteger scanned = ScanInteger(text, length, false, max);
    if (scanned.overflow)
    {
        return max;
    }
    return scanned.negative ? (0 - scanned.magnitude) & max : scanned.magnitude;
}

// The signed value of `max` + 1 bits' width, as an int64_t.
int64_t ScanSigned(const char* text, size_t length, uint64_t max)
{
    const ScannedInteger scanned = ScanInteger(text, length, true, max + 1);
    if (scanned.negative)
    {
        if (scanned.overflow || scanned.magnitude == max + 1)
        {
            return -static_cast<int64_t>(max) - 1;
        }
        return -static_cast<int64_t>(scanned.magnitude);
    }
    return scanned.overflow || scanned.magnitude > max ? static_cast<int64_t>(max)
                                                       : static_cast<int64_t>(scanned.magnitude);
}

// Whether a number out of a type's range, digits in base 10 or 16 with an optional point and
// then an exponent ("e": a power of ten, "p": a power of two), lies above 1: such a number is
// either far above or far below it, so the position of its first significant digit decides.
bool AboveOne(const char* at, const char* end, bool hex)
{
    const int base = hex ? 16 : 10;
    int64_t lead = -1; // the power of `base` of the first significant digit
    bool significant = false;
    bool point = false;
    for (; at < end && (*at == '.' || DigitValue(*at) < base); ++at)
    {
        if (*at == '.')
        {
            point = true;
            continue;
        }
        significant = significant || *at != '0';
        if (!point && significant)
        {
            ++lead;
        }
        else if (point && !significant)
        {
            --lead;
        }
    }
    int64_t exponent = 0;
    if (at < end && (*at == 'e' || *at == 'E' || *at == 'p' || *at == 'P'))
    {
        const uint64_t Limit = uint64_t(1) << 40;
        const ScannedInteger scanned =
            ScanInteger(at + 1, static_cast<size_t>(end - at - 1), false, Limit);
        const int64_t magnitude =
            static_cast<int64_t>(scanned.overflow ? Limit : scanned.magnitude);
        exponent = scanned.negative ? -magnitude : magnitude;
    }
    return (hex ? 4 * lead : lead) + exponent >= 0;
}

// A real number with scanf's "%g" rules in the C locale, whatever locale the host has set:
// the formatter writes a point, and so the point is read.
template <typename Real> Real ScanReal(const char* text, size_t length)
{
    const char* at = text;
    const char* end = text + length;
    while (at < end && IsSpace(*at))
    {
        ++at;
    }
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-'))
    {
        negative = *at == '-';
        ++at;
    }
    if (at < end && (*at == '+' || *at == '-'))
    {
        return 0; // a second sign: no number
    }
    std::chars_format format = std::chars_format::general;
    const bool hexDigitFollows =
        end - at > 2 &&
        (DigitValue(at[2]) < 16 || (at[2] == '.' && end - at > 3 && DigitValue(at[3]) < 16));
    if (hexDigitFollows && at[0] == '0' && (at[1] == 'x' || at[1] == 'X'))
    {
        format = std::chars_format::hex;
        at += 2;
    }
    Real value = 0;
    const std::from_chars_result read = std::from_chars(at, end, value, format);
    if (read.ec == std::errc::result_out_of_range)
    {
        value = AboveOne(at, read.ptr, format == std::chars_format::hex)
                    ? std::numeric_limits<Real>::infinity()
                    : 0;
    }
    return negative ? -value : value;
}

} // namespace

void FormatUnsigned(char* text, size_t size, uint64_t value)
{
    FormatMagnitude(text, size, value, false);
}

void FormatSigned(char* text, size_t size, int64_t value)
{
    const uint64_t magnitude = static_cast<uint64_t>(value);
    FormatMagnitude(text, size, value < 0 ? 0 - magnitude : magnitude, value < 0);
}

namespace
{

// The exact decimal digits of a finite, non-zero magnitude: value = 0.d0d1d2... * 10^(exponent
// + 1), with no leading zero.
struct ExactDigits
{
    char digits[DecimalInteger::MaxDigits];
    size_t count;
    // The decimal exponent of the first digit.
    int exponent;
};

// Writes the sign. Returns false after writing "inf" or "nan"; otherwise fills `exact` (no
// digits for zero) and returns true.
bool ExactDecimal(Writer& out, double value, ExactDigits& exact)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    if (bits >> 63 != 0)
    {
        out.Put('-');
    }
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    if (biasedExponent == 0x7FF)
    {
        out.Put(mantissa == 0 ? "inf" : "nan");
        return false;
    }
    if (biasedExponent == 0 && mantissa == 0)
    {
        exact.count = 0;
        exact.exponent = 0;
        return true;
    }
    int binaryExponent = biasedExponent == 0 ? -1074 : biasedExponent - 1075;
    if (biasedExponent != 0)
    {
        mantissa |= uint64_t(1) << 52;
    }

    // value = mantissa * 2^binaryExponent = integer * 10^decimalShift, exactly.
    DecimalInteger integer(mantissa);
    int decimalShift = 0;
    if (binaryExponent > 0)
    {
        integer.MultiplyByPower(2, 0x80000000u, 31, binaryExponent);
    }
    else if (binaryExponent < 0)
    {
        integer.MultiplyByPower(5, 1220703125u, 13, -binaryExponent);
        decimalShift = binaryExponent;
    }
    exact.count = integer.Digits(exact.digits);
    exact.exponent = static_cast<int>(exact.count) - 1 + decimalShift;
    return true;
}

} // namespace

void FormatGeneral(char* text, size_t size, double value, int precision)
{
    assert(precision >= 1 && precision <= 20);
    Writer out(text, size);
    ExactDigits exact;
    if (!ExactDecimal(out, value, exact))
    {
        return;
    }
    if (exact.count == 0)
    {
        out.Put('0');
        return;
    }
    char* const digits = exact.digits;
    const size_t count = exact.count;
    int exponent = exact.exponent;

    const size_t keep = static_cast<size_t>(precision);
    if (RoundDigits(digits, count, keep))
    {
        digits[0] = '1';
        ++exponent;
    }
    size_t significant = count < keep ? count : keep;
    while (significant > 1 && digits[significant - 1] == '0')
    {
        --significant;
    }

    if (exponent < -4 || exponent >= precision)
    {
        out.Put(digits[0]);
        if (significant > 1)
        {
            out.Put('.');
            out.Put(digits + 1, significant - 1);
        }
        out.Put('e');
        out.Put(exponent < 0 ? '-' : '+');
        char exponentText[8];
        FormatUnsigned(exponentText, sizeof(exponentText),
                       static_cast<uint64_t>(exponent < 0 ? -exponent : exponent));
        if (exponentText[1] == '\0')
        {
            out.Put('0');
        }
        out.Put(exponentText);
        return;
    }
    if (exponent < 0)
    {
        out.Put("0.");
        for (int i = -1; i > exponent; --i)
        {
            out.Put('0');
        }
        out.Put(digits, significant);
        return;
    }
    const size_t integerDigits = static_cast<size_t>(exponent) + 1;
    for (size_t i = 0; i < integerDigits; ++i)
    {
        out.Put(i < significant ? digits[i] : '0');
    }
    if (significant > integerDigits)
    {
        out.Put('.');
        out.Put(digits + integerDigits, significant - integerDigits);
    }
}

void FormatFixed(char* text, size_t size, double value, int decimals)
{
    assert(decimals >= 0 && decimals <= 20);
    Writer out(text, size);
    ExactDigits exact;
    if (!ExactDecimal(out, value, exact))
    {
        return;
    }
    // Keep the digits down to the last decimal; rounding may carry into a new first digit.
    int exponent = exact.exponent;
    const int keep = exponent + 1 + decimals;
    size_t significant = 0;
    if (keep >= 0)
    {
        const size_t kept = static_cast<size_t>(keep);
        significant = exact.count < kept ? exact.count : kept;
        if (RoundDigits(exact.digits, exact.count, kept))
        {
            exact.digits[0] = '1';
            significant = 1;
            ++exponent;
        }
    }
    // The digit of 10^position.
    const auto digit = [&](int position)
    {
        const int index = exponent - position;
        return index >= 0 && static_cast<size_t>(index) < significant ? exact.digits[index] : '0';
    };
    for (int position = exponent > 0 ? exponent : 0; position >= 0; --position)
    {
        out.Put(digit(position));
    }
    if (decimals > 0)
    {
        out.Put('.');
        for (int position = -1; position >= -decimals; --position)
        {
            out.Put(digit(position));
        }
    }
}

bool BeginsWithNumber(const char* text, size_t length, bool real)
{
    size_t at = 0;
    while (at < length && IsSpace(text[at]))
    {
        ++at;
    }
    if (at < length && (text[at] == '+' || text[at] == '-'))
    {
        ++at;
    }
    const auto digitAt = [&](size_t position)
    { return position < length && DigitValue(text[position]) < 10; };
    if (digitAt(at))
    {
        return true;
    }
    if (!real)
    {
        return false;
    }
    if (at < length && text[at] == '.' && digitAt(at + 1))
    {
        return true;
    }
    // Infinity and NaN, in any case.
    const auto wordAt = [&](const char* word)
    {
        size_t matched = 0;
        while (matched < 3 && at + matched < length && (text[at + matched] | 0x20) == word[matched])
        {
            ++matched;
        }
        return matched == 3;
    };
    return wordAt("inf") || wordAt("nan");
}

uint32_t ScanUnsigned32(const char* text, size_t length)
{
    return static_cast<uint32_t>(ScanUnsigned(text, length, UINT32_MAX));
}

int32_t ScanSigned32(const char* text, size_t length)
{
    return static_cast<int32_t>(ScanSigned(text, length, INT32_MAX));
}

uint64_t ScanUnsigned64(const char* text, size_t length)
{
    return ScanUnsigned(text, length, UINT64_MAX);
}

int64_t ScanSigned64(const char* text, size_t length)
{
    return ScanSigned(text, length, INT64_MAX);
}

float ScanFloat(const char* text, size_t length)
{
    return ScanReal<float>(text, length);
}

double ScanDouble(const char* text, size_t length)
{
    return ScanReal<double>(text, length);
}

} // namespace ValueText
} // namespace Detection
