// CPUID, which the Windows probe asks, and the kernel's /proc/cpuinfo, which the Linux probe
// reads, describe this machine's processor alike: the feature table's bits and names and the
// folding of family and model are right.
//
// Not quite equal: a kernel leaves out features it does not use or was told to hide, and a
// hypervisor may give the guest a different brand string after boot (this project's build
// machine shows both).

#include "plugins/common/SourceTree.h"
#include "plugins/system/HostCpuid.h"
#include "plugins/system/LinuxCpuSurvey.h"
#include "plugins/system/X86Cpuid.h"
#include "results/ResultDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using ::testing::Contains;
using ::testing::IsSubsetOf;

std::vector<std::string> Values(const Detection::ResultDatabase& db, const char* key)
{
    std::vector<std::string> values;
    for (uint32_t i = 0; i < db.GetCount(key); ++i)
    {
        const vek::BasicString value = db.GetString(key, i);
        values.emplace_back(value.data(), value.size());
    }
    return values;
}

TEST(CpuidAgreesTest, IdentityAndFeaturesMatchTheKernels)
{
    Detection::ResultDatabase db;
    SystemProbe::SurveyLinuxCpu(Probes::SourceTree("/"), SystemProbe::HostCpuid(), &db);
    const SystemProbe::X86Identity identity = SystemProbe::ReadX86Identity();

    EXPECT_EQ(Values(db, "system/cpu/vendor"), std::vector<std::string>{identity.vendor});
    EXPECT_EQ(db.GetULong("system/cpu/family", 0), identity.family);
    EXPECT_EQ(db.GetULong("system/cpu/model", 0), identity.model);
    EXPECT_EQ(db.GetULong("system/cpu/stepping", 0), identity.stepping);
    const std::vector<std::string> kernels = Values(db, "system/cpu/features");
    const std::vector<std::string> cpuids = SystemProbe::ReadX86Features();
    EXPECT_THAT(kernels, Contains("sse2")); // every x86-64 processor has it
    EXPECT_THAT(kernels, IsSubsetOf(cpuids));
}

} // namespace
