// The PCI vendor and device of the hardware ids Windows gives its display devices.

#include "plugins/display/PciHardwareId.h"

#include <gtest/gtest.h>

namespace
{

// One hardware id and the answer it must give. The vendor and device are compared when an id was
// parsed, so the zeros in the refused rows are placeholders.
struct Case
{
    const char* id;
    bool parsed;
    uint32_t vendor;
    uint32_t device;
};

TEST(PciHardwareIdTest, VendorAndDeviceOfHardwareIds)
{
    // The four digits are read as hexadecimal, so "VEN_10DE" gives 0x10de. The first row also has
    // SUBSYS_146B10DE, whose digits must not be taken for either field.
    const Case cases[] = {
        {"PCI\\VEN_10DE&DEV_2484&SUBSYS_146B10DE&REV_A1", true, 0x10de, 0x2484},
        {"PCI\\VEN_8086&DEV_9BC5", true, 0x8086, 0x9bc5},
        {"PCI\\DEV_73BF&VEN_1002", true, 0x1002, 0x73bf}, // fields in either order
        {"PCI\\VEN_1002&DEV_73BF\\4&2a1b3c4d&0&0008", true, 0x1002, 0x73bf},
        {"ROOT\\BasicDisplay", false, 0, 0},
        {"USB\\VEN_10DE&DEV_2484", false, 0, 0},
        {"PCI\\VEN_10DE", false, 0, 0},
        {"PCI\\VEN_10D&DEV_2484", false, 0, 0},   // three digits
        {"PCI\\VEN_10DEF&DEV_2484", false, 0, 0}, // five
        {"PCI\\VEN_XYZW&DEV_2484", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        const auto id = Display::ParsePciHardwareId(c.id);
        // A refusal must be an empty optional, not a pair of zeros.
        ASSERT_EQ(c.parsed, id.has_value()) << c.id;
        if (id)
        {
            EXPECT_EQ(c.vendor, id->vendor) << c.id;
            EXPECT_EQ(c.device, id->device) << c.id;
        }
    }
}

} // namespace
