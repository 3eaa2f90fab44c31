#pragma once

#include <string>

namespace SystemProbe
{

// The hypervisor a CPUID signature names ("KVMKVMKVM" is "KVM"); an unknown signature is
// reported as it is.
std::string HypervisorOfSignature(const std::string& signature);

// The hypervisor the firmware's vendor and product name (DMI, SMBIOS) betray; empty for
// physical machines and unknown ones.
std::string HypervisorOfFirmware(const std::string& vendor, const std::string& product);

} // namespace SystemProbe
