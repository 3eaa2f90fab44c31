// Where the monitor name sits in an EDID, beyond what the fixture trees' EDIDs show.

#include "plugins/display/Edid.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Display::EdidMonitorName;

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

} // namespace
