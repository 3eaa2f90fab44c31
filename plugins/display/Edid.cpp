/*
 * Turns the raw bytes of an EDID into a monitor's name, modes and physical size. ParseEdid checks
 * the base block first, then reads its four descriptors, its eight standard timings and the CTA
 * extensions whose checksum holds. The helpers index bytes without bounds checks, so their callers
 * must hand them slices of full length. Modes enter the list through AddMode, which keeps the
 * first of equal ones, so the order of reading is the order of the list. RefreshText stands apart
 * and formats a rate for display.
 */
#include "plugins/display/Edid.h"

#include "plugins/common/TextFields.h"

#include <algorithm>

namespace Display
{

namespace
{

const size_t blockSize = 128;
const size_t descriptorSize = 18;
// The four descriptors start at 54, 72, 90 and 108 and end before byte 126, the extension count.
const size_t firstDescriptor = 54;
const size_t descriptorCount = 4;
const size_t nameLength = 13;
const uint8_t monitorNameTag = 0xfc;
const size_t standardTimings = 38;
const size_t standardTimingCount = 8;
const uint8_t ctaExtensionTag = 0x02;
const uint8_t videoDataBlockTag = 2;

// The cast matters where char is signed: 0xff would otherwise widen to -1 and spoil the shifts and
// sums. at must lie inside block.
uint8_t Byte(std::string_view block, size_t at)
{
    return static_cast<uint8_t>(block[at]);
}

// The block's last byte is chosen so that the sum of the whole block is 0 modulo 256; the 8-bit
// sum wraps to match.
bool ChecksumHolds(std::string_view block)
{
    uint8_t sum = 0;
    for (char byte : block)
    {
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
    }
    return sum == 0;
}

bool ValidBaseBlock(std::string_view edid)
{
    static const unsigned char header[] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
    // The size test comes first and also covers the later reads of ParseEdid, which stay within
    // these 128 bytes. The header's length is passed explicitly because it contains zero bytes.
    return edid.size() >= blockSize &&
           edid.compare(0, sizeof(header), reinterpret_cast<const char*>(header), sizeof(header)) ==
               0 &&
           ChecksumHolds(edid.substr(0, blockSize));
}

void AddMode(Edid& edid, const EdidMode& mode)
{
    if (mode.width != 0 && mode.height != 0 && mode.millihertz != 0 &&
        std::find(edid.modes.begin(), edid.modes.end(), mode) == edid.modes.end())
    {
        edid.modes.push_back(mode);
    }
}

// A detailed timing descriptor: none for a display descriptor (zero pixel clock) or an
// interlaced timing, which no game asks for.
std::optional<EdidMode> DetailedTiming(std::string_view d)
{
    // Little-endian, in units of 10 kHz: 0x02 0x3a is 14850, or 148.5 MHz.
    const uint32_t clock10kHz = Byte(d, 0) | (Byte(d, 1) << 8);
    if (clock10kHz == 0 || (Byte(d, 17) & 0x80) != 0)
    {
        return std::nullopt;
    }
    // Low eight bits in one byte, high four in a shared one: bytes 2 to 4 of 0x80 0x18 0x71 give
    // width 0x780 = 1920 and blanking 0x118 = 280.
    const uint32_t width = Byte(d, 2) | ((Byte(d, 4) >> 4) << 8);
    const uint32_t hBlank = Byte(d, 3) | ((Byte(d, 4) & 0x0f) << 8);
    const uint32_t height = Byte(d, 5) | ((Byte(d, 7) >> 4) << 8);
    const uint32_t vBlank = Byte(d, 6) | ((Byte(d, 7) & 0x0f) << 8);
    const uint64_t pixels = uint64_t(width + hBlank) * (height + vBlank);
    // Guards the division below.
    if (pixels == 0)
    {
        return std::nullopt;
    }
    // 10 kHz is 10,000,000 millihertz, and half the divisor is added to round to nearest. 14850
    // over 2200 x 1125 pixels gives 60000, or 60 Hz.
    const uint64_t millihertz = (uint64_t(clock10kHz) * 10000000 + pixels / 2) / pixels;
    return EdidMode{width, height, static_cast<uint32_t>(millihertz)};
}

// The image size of a detailed timing in millimetres, when it states one.
void TakeImageSize(Edid& edid, std::string_view d)
{
    const uint32_t width = Byte(d, 12) | ((Byte(d, 14) >> 4) << 8);
    const uint32_t height = Byte(d, 13) | ((Byte(d, 14) & 0x0f) << 8);
    // Both are set or neither, so ParseEdid needs to test only the width before falling back to
    // centimetres.
    if (width != 0 && height != 0)
    {
        edid.widthMm = width;
        edid.heightMm = height;
    }
}

std::optional<std::string> MonitorName(std::string_view d)
{
    // An interlaced timing also arrives here, as DetailedTiming gives none for it; its non-zero
    // clock fails this test.
    if (Byte(d, 0) != 0 || Byte(d, 1) != 0 || Byte(d, 3) != monitorNameTag)
    {
        return std::nullopt;
    }
    // Up to 13 characters, ended by a line feed and padded with spaces.
    std::string_view name = d.substr(5, nameLength);
    name = Probes::Trim(name.substr(0, name.find('\n')));
    // A blank name counts as none, so a later descriptor can still supply one.
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

// Two bytes: the width in units of 8 pixels from 248, the aspect ratio and the refresh rate
// from 60 Hz. 0x01 0x01 marks an unused slot.
std::optional<EdidMode> StandardTiming(uint8_t first, uint8_t second)
{
    // A zero first byte is refused too, instead of being read as a width of 248.
    if ((first == 0x01 && second == 0x01) || first == 0x00)
    {
        return std::nullopt;
    }
    // 0xd1 0xc0 gives (209 + 31) * 8 = 1920; the top bits 3 select 16:9, hence 1080, and the low
    // bits 0 mean 60 Hz.
    const uint32_t width = (first + 31u) * 8u;
    static const uint32_t aspect[4][2] = {{16, 10}, {4, 3}, {5, 4}, {16, 9}};
    const uint32_t* ratio = aspect[second >> 6];
    return EdidMode{width, width * ratio[1] / ratio[0], ((second & 0x3fu) + 60u) * 1000u};
}

// The progressive formats of CTA-861's video identification codes (VICs); interlaced ones
// and the pixel-repeated formats are left out.
struct VideoCode
{
    uint8_t vic;
    uint16_t width;
    uint16_t height;
    uint16_t hertz;
};

// Some codes repeat a size and rate, such as 2 and 3; AddMode folds them into one. Rates are whole
// hertz, so a detailed timing at 59.94 Hz stays a separate mode from code 16.
const VideoCode videoCodes[] = {
    {1, 640, 480, 60},     {2, 720, 480, 60},     {3, 720, 480, 60},      {4, 1280, 720, 60},
    {14, 1440, 480, 60},   {15, 1440, 480, 60},   {16, 1920, 1080, 60},   {17, 720, 576, 50},
    {18, 720, 576, 50},    {19, 1280, 720, 50},   {29, 1440, 576, 50},    {30, 1440, 576, 50},
    {31, 1920, 1080, 50},  {32, 1920, 1080, 24},  {33, 1920, 1080, 25},   {34, 1920, 1080, 30},
    {41, 1280, 720, 100},  {42, 720, 576, 100},   {43, 720, 576, 100},    {47, 1280, 720, 120},
    {48, 720, 480, 120},   {49, 720, 480, 120},   {52, 720, 576, 200},    {53, 720, 576, 200},
    {56, 720, 480, 240},   {57, 720, 480, 240},   {60, 1280, 720, 24},    {61, 1280, 720, 25},
    {62, 1280, 720, 30},   {63, 1920, 1080, 120}, {64, 1920, 1080, 100},  {93, 3840, 2160, 24},
    {94, 3840, 2160, 25},  {95, 3840, 2160, 30},  {96, 3840, 2160, 50},   {97, 3840, 2160, 60},
    {98, 4096, 2160, 24},  {99, 4096, 2160, 25},  {100, 4096, 2160, 30},  {101, 4096, 2160, 50},
    {102, 4096, 2160, 60}, {103, 3840, 2160, 24}, {104, 3840, 2160, 25},  {105, 3840, 2160, 30},
    {106, 3840, 2160, 50}, {107, 3840, 2160, 60}, {117, 3840, 2160, 100}, {118, 3840, 2160, 120},
};

std::optional<EdidMode> VideoCodeMode(uint8_t descriptor)
{
    // Codes 1 to 64 carry a "native" flag in their top bit (129 to 192); higher codes do not.
    const uint8_t vic = descriptor >= 129 && descriptor <= 192 ? descriptor & 0x7f : descriptor;
    // 144 has become 16 by now and finds 1920x1080 at 60 Hz; a code not in the table gives none.
    for (const VideoCode& code : videoCodes)
    {
        if (code.vic == vic)
        {
            return EdidMode{code.width, code.height, code.hertz * 1000u};
        }
    }
    return std::nullopt;
}

void ReadCtaExtension(Edid& edid, std::string_view block)
{
    // Byte 2 is where the detailed timings start; the data blocks lie between byte 4 and it.
    const size_t timings = Byte(block, 2);
    // An offset of 4 means no data blocks, only timings. Below 4 or past the block, neither loop
    // reads anything.
    if (timings >= 4 && timings < blockSize)
    {
        for (size_t at = 4; at < timings;)
        {
            // The top three bits are the tag, the low five the length without this header byte:
            // 0x47 is a video block of 7 codes.
            const uint8_t tag = Byte(block, at) >> 5;
            const size_t length = Byte(block, at) & 0x1f;
            // A block reaching into the timings ends the walk, but the timings are still read.
            if (at + 1 + length > timings)
            {
                break;
            }
            for (size_t i = 0; tag == videoDataBlockTag && i < length; ++i)
            {
                if (const auto mode = VideoCodeMode(Byte(block, at + 1 + i)))
                {
                    AddMode(edid, *mode);
                }
            }
            at += 1 + length;
        }
    }
    // The strict comparison keeps the checksum in byte 127 out of the last timing. Zero padding
    // has no pixel clock and yields no mode.
    for (size_t at = timings; timings >= 4 && at + descriptorSize < blockSize; at += descriptorSize)
    {
        if (const auto mode = DetailedTiming(block.substr(at, descriptorSize)))
        {
            AddMode(edid, *mode);
        }
    }
}

} // namespace

std::optional<Edid> ParseEdid(std::string_view data)
{
    if (!ValidBaseBlock(data))
    {
        return std::nullopt;
    }
    Edid edid;
    for (size_t i = 0; i < descriptorCount; ++i)
    {
        const std::string_view d =
            data.substr(firstDescriptor + i * descriptorSize, descriptorSize);
        if (const auto mode = DetailedTiming(d))
        {
            // EDID 1.4 puts the native mode first; so did every 1.3 monitor in practice.
            if (i == 0)
            {
                edid.preferred = *mode;
                TakeImageSize(edid, d);
            }
            AddMode(edid, *mode);
        }
        else if (!edid.monitorName)
        {
            edid.monitorName = MonitorName(d);
        }
    }
    for (size_t i = 0; i < standardTimingCount; ++i)
    {
        if (const auto mode = StandardTiming(Byte(data, standardTimings + 2 * i),
                                             Byte(data, standardTimings + 2 * i + 1)))
        {
            AddMode(edid, *mode);
        }
    }
    // Bytes 21 and 22: the screen's size in centimetres, when no timing gave it.
    if (!edid.widthMm && Byte(data, 21) != 0 && Byte(data, 22) != 0)
    {
        edid.widthMm = Byte(data, 21) * 10u;
        edid.heightMm = Byte(data, 22) * 10u;
    }
    const size_t extensions = Byte(data, 126);
    // The stated count is bounded by the data present: with a count of 3 but 256 bytes, only block
    // 1 is read.
    for (size_t i = 1; i <= extensions && (i + 1) * blockSize <= data.size(); ++i)
    {
        const std::string_view block = data.substr(i * blockSize, blockSize);
        if (Byte(block, 0) == ctaExtensionTag && ChecksumHolds(block))
        {
            ReadCtaExtension(edid, block);
        }
    }
    return edid;
}

std::string RefreshText(uint32_t millihertz)
{
    // Rounds to hundredths of a hertz: 59939 becomes 5994, written "59.94", and 60000 becomes
    // "60".
    const uint32_t hundredths = (millihertz + 5) / 10;
    std::string text = std::to_string(hundredths / 100);
    const uint32_t fraction = hundredths % 100;
    if (fraction != 0)
    {
        text += '.';
        // The tenths digit is written even when it is 0, so 50050 gives "50.05"; a trailing zero
        // is dropped.
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
        {
            text += char('0' + fraction % 10);
        }
    }
    return text;
}

} // namespace Display
