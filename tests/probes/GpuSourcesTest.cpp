// display.tst on Windows under a display: DXGI's adapter is the one the Direct3D 9 survey
// reports, with DXGI's own 64-bit memory figure and the primary output, and Vulkan's devices
// are adapters too.

#include "../adapterscan/DumpedResults.h"
#include "../adapterscan/PluginModule.h"

#include "platform/ProgramPath.h"
#include "results/ResultDatabase.h"

#include <gtest/gtest.h>

#include <dxgi.h>

#include <string>

namespace
{

std::string Adapter(size_t index, const char* field)
{
    return "display/adapter/" + std::to_string(index) + "/" + field;
}

class GpuSourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PluginModule display(platform::GetProgramDirectory() + "display.tst");
        display.RunFirstTest(&db);
        results = std::make_unique<DumpedResults>(db);
        adapters = db.GetULong("display/numadapters", 0);
    }

    // The first adapter whose field holds value; adapters when none does.
    size_t Find(const char* field, const std::string& value) const
    {
        for (size_t a = 0; a < adapters; ++a)
        {
            const auto found = results->values.find(Adapter(a, field));
            if (found != results->values.end() && found->second.at(0) == value)
            {
                return a;
            }
        }
        return adapters;
    }

    Detection::ResultDatabase db;
    std::unique_ptr<DumpedResults> results;
    size_t adapters = 0;
};

TEST_F(GpuSourcesTest, DxgiAdapterIsTheDirect3DAdapterWithItsOwnMemory)
{
    ASSERT_GE(db.GetULong("directx/numd3dadapters", 0), 1u) << "no Direct3D 9 adapter";
    const uint32_t vendor = db.GetULong("directx/d3dadapter/%d/vendorid", 0, 0);
    const uint32_t device = db.GetULong("directx/d3dadapter/%d/deviceid", 0, 0);

    IDXGIFactory1* factory = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(CreateDXGIFactory1(IID_IDXGIFactory1, reinterpret_cast<void**>(&factory))));
    IDXGIAdapter1* first = nullptr;
    ASSERT_TRUE(SUCCEEDED(factory->EnumAdapters1(0, &first)));
    DXGI_ADAPTER_DESC1 desc;
    ASSERT_TRUE(SUCCEEDED(first->GetDesc1(&desc)));
    first->Release();
    factory->Release();
    EXPECT_EQ(vendor, desc.VendorId);
    EXPECT_EQ(device, desc.DeviceId);

    size_t a = 0;
    for (; a < adapters; ++a)
    {
        if (db.GetCount(Adapter(a, "vendorid").c_str()) > 0 &&
            db.GetULong(Adapter(a, "vendorid").c_str(), 0) == vendor &&
            db.GetULong(Adapter(a, "deviceid").c_str(), 0) == device)
        {
            break;
        }
    }
    ASSERT_LT(a, adapters) << "no adapter " << vendor << ":" << device;
    // A 64-bit figure: Wine gives its adapter the host's memory, above 4 GiB on our machines.
    const uint64_t memory = desc.DedicatedVideoMemory;
    EXPECT_EQ(std::to_string(memory), results->values.at(Adapter(a, "videomemory")).at(0));
    EXPECT_EQ(std::to_string(desc.SharedSystemMemory),
              results->values.at(Adapter(a, "sharedmemory")).at(0));
    if (memory > (uint64_t(4) << 30))
    {
        EXPECT_EQ(0u, results->values.count(Adapter(a, "memorycapped")));
    }
    const auto primary = results->values.find("display/primaryconnector");
    ASSERT_NE(results->values.end(), primary);
    // One adapter for the GPU: DXGI's joins the display device whose output it drives.
    const std::string connector = "display/connector/" + primary->second.at(0) + "/";
    EXPECT_EQ(std::to_string(a), results->values.at(connector + "adapter").at(0));
    ASSERT_EQ(1u, results->values.count(connector + "desktop"));
    EXPECT_NE(std::string::npos, results->values.at(connector + "desktop").at(0).find("+0+0"));
}

TEST_F(GpuSourcesTest, VulkanDevicesAreAdapters)
{
    // Wine passes the host's Vulkan devices on: here Mesa's renderer on the processor.
    const size_t a = Find("vulkan/drivername", "llvmpipe");
    ASSERT_LT(a, adapters) << "no Vulkan device of the llvmpipe driver";
    EXPECT_EQ("cpu", results->values.at(Adapter(a, "type")).at(0));
    EXPECT_EQ(0u, results->values.at(Adapter(a, "name")).at(0).find("llvmpipe"));
    EXPECT_EQ(1u, results->values.count(Adapter(a, "vulkan/apiversion")));
}

} // namespace
