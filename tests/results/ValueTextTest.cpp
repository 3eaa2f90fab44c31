#include "results/ValueText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

namespace
{

using Detection::ValueText::FormatFixed;
using Detection::ValueText::FormatGeneral;

std::string General(double value, int precision)
{
    char text[64];
    FormatGeneral(text, sizeof(text), value, precision);
    return text;
}

std::string Printf(double value, int precision)
{
    char text[400];
    std::snprintf(text, sizeof(text), "%.*g", precision, value);
    return text;
}

// Exact ties round to the even digit; a carry out of the first digit moves the exponent.
TEST(ValueTextFormatGeneral, RoundsExactTiesToEvenAndCarries)
{
    const struct
    {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.5, 1, "2"},
        {12345678905.0, 10, "1.23456789e+10"},
        {12345678915.0, 10, "1.234567892e+10"},
        {9.9999999999, 10, "10"},
        {99999.5, 5, "1e+05"},
        {0.000099999, 2, "0.0001"},
        {0.00001, 20, "1.0000000000000000818e-05"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(General(c.value, c.precision), c.text) << c.value << " at " << c.precision;
    }
}

// The C library of the linux target and mingw's C99 printf both print exact digits; the
// formatter must agree with them over the whole range of doubles and floats.
TEST(ValueTextFormatGeneral, AgreesWithAnExactPrintf)
{
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 20000; ++i)
    {
        uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        if (value != value || value - value != 0)
        {
            continue; // NaN and infinity have no digits
        }
        const float narrow = static_cast<float>(value);
        for (int precision : {1, 10, 17, 20})
        {
            ASSERT_EQ(General(value, precision), Printf(value, precision)) << precision;
        }
        ASSERT_EQ(General(narrow, 10), Printf(narrow, 10));
    }
}

// FormatFixed's text, and what the C library's exact printf prints.
std::pair<std::string, std::string> FixedAndPrintf(double value, int decimals)
{
    char text[400];
    char printed[400];
    FormatFixed(text, sizeof(text), value, decimals);
    std::snprintf(printed, sizeof(printed), "%.*f", decimals, value);
    return {text, printed};
}

// The exact binary value decides: 0.0625 is a true tie, 2.675 lies below its decimal text.
// Small negatives keep their sign, and a carry can add an integer digit.
TEST(ValueTextFormatFixed, RoundsTheExactValueHalfToEven)
{
    const struct
    {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.0625, 3, "0.062"},    {0.1875, 3, "0.188"},
        {2.675, 2, "2.67"},      {1.5, 0, "2"},
        {2.5, 0, "2"},           {0.0005, 3, "0.001"},
        {0.0004999, 3, "0.000"}, {-0.0004, 3, "-0.000"},
        {-0.0, 3, "-0.000"},     {0.0, 0, "0"},
        {9.9996, 3, "10.000"},   {999.9999, 3, "1000.000"},
        {1e-300, 3, "0.000"},    {123456789.0, 2, "123456789.00"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FixedAndPrintf(c.value, c.decimals).first, c.text)
            << c.value << " to " << c.decimals;
    }
}

TEST(ValueTextFormatFixed, AgreesWithAnExactPrintf)
{
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> exponents(-30, 40);
    for (int i = 0; i < 20000; ++i)
    {
        // Mostly values near the decimals, where rounding happens; now and then any double.
        uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        if (i % 4 != 0)
        {
            value = std::ldexp(static_cast<double>(bits >> 11) / 9007199254740992.0,
                               exponents(random)) *
                    (bits & 1 ? -1 : 1);
        }
        if (value != value || value - value != 0)
        {
            continue;
        }
        const float narrow = static_cast<float>(value);
        for (int decimals : {0, 3, 20})
        {
            const auto texts = FixedAndPrintf(value, decimals);
            ASSERT_EQ(texts.first, texts.second) << decimals;
        }
        const auto narrowTexts = FixedAndPrintf(narrow, 3);
        ASSERT_EQ(narrowTexts.first, narrowTexts.second);
    }
}

// Texts longer than the buffer are cut, never written past it.
TEST(ValueTextFormatGeneral, StaysInsideTheBuffer)
{
    char text[8];
    std::memset(text, 'x', sizeof(text));
    FormatGeneral(text, 6, -0.0625, 20);
    EXPECT_STREQ(text, "-0.06");
    EXPECT_EQ(text[6], 'x');
}

// Puts the whole C library in a locale whose decimal separator is a comma, for as long as it
// lives. Windows has such locales built in; on Linux the build compiles one into the build tree
// and the test runs with LOCPATH pointing there.
class CommaLocale
{
public:
    CommaLocale()
    {
        for (const char* name : {"German_Germany.1252", "de_DE.UTF-8"})
        {
            if (std::setlocale(LC_ALL, name) != nullptr)
            {
                active = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
                return;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active = false;
};

// The same value, bit for bit (any NaN matches any NaN).
template <typename T>::testing::AssertionResult Same(T expected, T read)
{
    if ((expected != expected && read != read) || std::memcmp(&expected, &read, sizeof(T)) == 0)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "read " << read << ", expected " << expected;
}

// Real numbers are read as scanf's "%g" reads them in the C locale: white space, a sign, digits
// with a point, an exponent, "inf" and "nan", hexadecimal; the first byte that cannot continue
// the number ends it. Overflow gives infinity, underflow zero.
void ExpectScansOfRealNumbers()
{
    const double inf = std::numeric_limits<double>::infinity();
    const float finf = std::numeric_limits<float>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* text;
        double asDouble;
        float asFloat;
    } cases[] = {
        {"0.5", 0.5, 0.5f},
        {" \t+2.5e3xyz", 2500, 2500},
        {"-.25", -0.25, -0.25f},
        {"0,5", 0, 0},
        {"0.10000000000000000555", 0.1, 0.1f},
        {"0.3333333433", 0.3333333433, 1 / 3.f},
        {"4.9406564584124654418e-324", 4.9406564584124654418e-324, 0},
        {"1e39", 1e39, finf},
        {"-1e400", -inf, -finf},
        {"1e-400", 0, 0},
        {"-1e-400", -0.0, -0.0f},
        {"0.000000000000000000000000000000000000000000000001e400", inf, finf},
        {"-inf", -inf, -finf},
        {"Infinity", inf, finf},
        {"nan", nan, static_cast<float>(nan)},
        {"0x1.8p1", 3, 3},
        {"-0X10", -16, -16},
        {"0x", 0, 0},
        {"0x1p-2000", 0, 0},
        {"1e", 1, 1},
        {"--1", 0, 0},
        {"+-1", 0, 0},
        {".", 0, 0},
        {"", 0, 0},
        {"x", 0, 0},
    };
    for (const auto& c : cases)
    {
        const size_t length = std::strlen(c.text);
        EXPECT_TRUE(Same(c.asDouble, Detection::ValueText::ScanDouble(c.text, length))) << c.text;
        EXPECT_TRUE(Same(c.asFloat, Detection::ValueText::ScanFloat(c.text, length))) << c.text;
    }
    // Only the given bytes are read.
    EXPECT_EQ(1.5, Detection::ValueText::ScanDouble("1.55", 3));
}

TEST(ValueTextScanReal, FollowsScanfRules)
{
    ExpectScansOfRealNumbers();
}

// The formatter always writes a point, so a host that runs with a decimal comma still reads
// "0.5" as one half.
TEST(ValueTextScanReal, ReadsAPointWhateverTheHostsLocale)
{
    CommaLocale comma;
    if (!comma.active)
    {
        GTEST_SKIP() << "no locale with a decimal comma here";
    }
    ExpectScansOfRealNumbers();
}

} // namespace
