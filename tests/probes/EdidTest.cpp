// What an EDID tells beyond what the fixture trees' EDIDs show: where the monitor name sits,
// how each kind of timing turns into a mode and its refresh rate, and what a broken
// extension costs.

#include "plugins/display/Edid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Display::EdidMode;
using Display::ParseEdid;

const size_t firstDescriptor = 54;
const size_t descriptorSize = 18;

// A base block with a valid header, four empty descriptors and a correct checksum once
// Checksum() has run.
std::string EmptyBlock()
{
    std::string block(128, '\0');
    block.replace(0, 8, "\x00\xff\xff\xff\xff\xff\xff\x00", 8);
    for (size_t i = 0; i < 4; ++i)
    {
        block[firstDescriptor + i * descriptorSize + 3] = '\x10'; // a dummy descriptor
    }
    return block;
}

void SetDescriptor(std::string& block, size_t slot, const std::string& bytes)
{
    block.replace(firstDescriptor + slot * descriptorSize, bytes.size(), bytes);
}

std::string Checksum(std::string block)
{
    unsigned char sum = 0;
    for (size_t i = 0; i < 127; ++i)
    {
        sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(block[i]));
    }
    block[127] = static_cast<char>(-sum);
    return block;
}

std::optional<std::string> EdidMonitorName(const std::string& data)
{
    const auto edid = ParseEdid(data);
    return edid ? edid->monitorName : std::nullopt;
}

const std::string nameDescriptor = std::string("\0\0\0\xfc\0", 5) + "Side Panel\n  ";

TEST(EdidTest, NameIsFoundInAnyDescriptorSlot)
{
    for (size_t slot = 0; slot < 4; ++slot)
    {
        std::string block = EmptyBlock();
        SetDescriptor(block, slot, nameDescriptor);
        EXPECT_EQ("Side Panel", EdidMonitorName(Checksum(block)).value_or("<none>"))
            << "slot " << slot;
    }
}

TEST(EdidTest, FirstNameWins)
{
    std::string block = EmptyBlock();
    SetDescriptor(block, 1, nameDescriptor);
    SetDescriptor(block, 3, std::string("\0\0\0\xfc\0", 5) + "Other\n");
    EXPECT_EQ("Side Panel", EdidMonitorName(Checksum(block)).value_or("<none>"));
}

TEST(EdidTest, TimingWhoseFourthByteLooksLikeTheTagIsNoName)
{
    // A detailed timing has a pixel clock; its fourth byte is timing data.
    std::string block = EmptyBlock();
    SetDescriptor(block, 0, std::string("\x02\x3a\x80\xfc\x71", 5) + "Not a name\n  ");
    EXPECT_FALSE(EdidMonitorName(Checksum(block)));
}

TEST(EdidTest, BlankNameIsNoName)
{
    std::string block = EmptyBlock();
    SetDescriptor(block, 2, std::string("\0\0\0\xfc\0", 5) + "\n            ");
    EXPECT_FALSE(EdidMonitorName(Checksum(block)));
}

TEST(EdidTest, WrongHeaderIsRefused)
{
    std::string block = EmptyBlock();
    SetDescriptor(block, 0, nameDescriptor);
    block[1] = '\0';
    EXPECT_FALSE(EdidMonitorName(Checksum(block)));
}

// A detailed timing descriptor: pixel clock in 10 kHz units, active and blanking pixels and
// lines, image size in millimetres.
std::string Timing(unsigned clock, unsigned width, unsigned hBlank, unsigned height,
                   unsigned vBlank, unsigned widthMm, unsigned heightMm, bool interlaced = false)
{
    const unsigned char bytes[18] = {
        static_cast<unsigned char>(clock & 0xff),
        static_cast<unsigned char>(clock >> 8),
        static_cast<unsigned char>(width & 0xff),
        static_cast<unsigned char>(hBlank & 0xff),
        static_cast<unsigned char>(((width >> 8) << 4) | (hBlank >> 8)),
        static_cast<unsigned char>(height & 0xff),
        static_cast<unsigned char>(vBlank & 0xff),
        static_cast<unsigned char>(((height >> 8) << 4) | (vBlank >> 8)),
        88,
        44,
        0x54,
        0,
        static_cast<unsigned char>(widthMm & 0xff),
        static_cast<unsigned char>(heightMm & 0xff),
        static_cast<unsigned char>(((widthMm >> 8) << 4) | (heightMm >> 8)),
        0,
        0,
        static_cast<unsigned char>(interlaced ? 0x9e : 0x1e)};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

std::vector<EdidMode> Modes(const std::string& data)
{
    const auto edid = ParseEdid(data);
    return edid ? edid->modes : std::vector<EdidMode>{{0, 0, 0}};
}

TEST(EdidTest, DetailedTimingsGiveTheirRefreshRatesAndTheFirstIsNative)
{
    std::string block = EmptyBlock();
    SetDescriptor(block, 0, Timing(14850, 1920, 280, 1080, 45, 527, 296)); // 60 Hz exactly
    SetDescriptor(block, 1, Timing(14835, 1920, 280, 1080, 45, 527, 296)); // 60 / 1.001
    SetDescriptor(block, 2, Timing(7425, 1920, 280, 540, 22, 527, 296, true));
    const auto edid = ParseEdid(Checksum(block));

    ASSERT_TRUE(edid);
    EXPECT_EQ((std::vector<EdidMode>{{1920, 1080, 60000}, {1920, 1080, 59939}}), edid->modes);
    ASSERT_TRUE(edid->preferred);
    EXPECT_EQ((EdidMode{1920, 1080, 60000}), *edid->preferred);
    EXPECT_EQ(527u, edid->widthMm.value_or(0));
    EXPECT_EQ(296u, edid->heightMm.value_or(0));
}

TEST(EdidTest, StandardTimingsTakeTheirAspectRatioAndRefreshRate)
{
    std::string block = EmptyBlock();
    const unsigned char timings[16] = {0xd1, 0xc0, 0x81, 0x80, 0xb3, 0x00, 0x61, 0x4f,
                                       0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
    block.replace(38, sizeof(timings), reinterpret_cast<const char*>(timings), sizeof(timings));
    block[21] = 60; // the screen in centimetres, since no timing states its size
    block[22] = 34;
    const auto edid = ParseEdid(Checksum(block));

    ASSERT_TRUE(edid);
    EXPECT_EQ(
        (std::vector<EdidMode>{
            {1920, 1080, 60000}, {1280, 1024, 60000}, {1680, 1050, 60000}, {1024, 768, 75000}}),
        edid->modes);
    EXPECT_FALSE(edid->preferred);
    EXPECT_EQ(600u, edid->widthMm.value_or(0));
    EXPECT_EQ(340u, edid->heightMm.value_or(0));
}

// A CTA-861 extension: a video data block of the given short descriptors, then one timing.
std::string CtaExtension(const std::string& descriptors, const std::string& timing)
{
    std::string block(128, '\0');
    block[0] = '\x02';
    block[1] = '\x03';
    block[2] = static_cast<char>(4 + 1 + descriptors.size());
    block[4] = static_cast<char>((2 << 5) | descriptors.size());
    block.replace(5, descriptors.size(), descriptors);
    block.replace(5 + descriptors.size(), timing.size(), timing);
    return Checksum(block);
}

TEST(EdidTest, CtaExtensionsAddTheirVideoCodesAndTimings)
{
    std::string base = EmptyBlock();
    SetDescriptor(base, 0, Timing(14850, 1920, 280, 1080, 45, 0, 0));
    base[126] = 2;
    // VIC 16 flagged native (0x90), 4, 5 (interlaced), 97 and 255 (no such code).
    const std::string good =
        CtaExtension("\x90\x04\x05\x61\xff", Timing(2700, 720, 138, 480, 45, 0, 0));
    std::string bad = CtaExtension("\x13", "");
    bad[127] = static_cast<char>(bad[127] + 1);
    const std::string edid = Checksum(base) + good + bad;

    EXPECT_EQ((std::vector<EdidMode>{
                  {1920, 1080, 60000}, {1280, 720, 60000}, {3840, 2160, 60000}, {720, 480, 59940}}),
              Modes(edid));
    // An extension cut short is skipped like one whose checksum is wrong.
    EXPECT_EQ((std::vector<EdidMode>{{1920, 1080, 60000}}),
              Modes(Checksum(base) + good.substr(0, 100)));
}

TEST(EdidTest, RefreshRatesReadAsPeopleWriteThem)
{
    const std::pair<uint32_t, const char*> cases[] = {{60000, "60"},     {59940, "59.94"},
                                                      {143900, "143.9"}, {59995, "60"},
                                                      {23976, "23.98"},  {0, "0"}};
    for (const auto& [millihertz, text] : cases)
    {
        EXPECT_EQ(text, Display::RefreshText(millihertz)) << millihertz;
    }
}

} // namespace
