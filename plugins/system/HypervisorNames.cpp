/*
 * Turns the strings by which virtual machines identify themselves into common hypervisor names,
 * walking a fixed table in order to the first exact match. The signature lookup falls back to its
 * input, the firmware lookup to an empty string, because physical machines have a vendor and
 * product too.
 */
#include "plugins/system/HypervisorNames.h"

#include <utility>

namespace SystemProbe
{

std::string HypervisorOfSignature(const std::string& signature)
{
    const std::pair<const char*, const char*> names[] = {
        {"KVMKVMKVM", "KVM"},         {"Linux KVM Hv", "KVM"},         {"Microsoft Hv", "Hyper-V"},
        {"VMwareVMware", "VMware"},   {"XenVMMXenVMM", "Xen"},         {"bhyve bhyve", "bhyve"},
        {"TCGTCGTCGTCG", "QEMU"},     {"VBoxVBoxVBox", "VirtualBox"},  {"prl hyperv", "Parallels"},
        {"lrpepyh  vr", "Parallels"}, {"ACRNACRNACRN", "ACRN"},        {"QNXQVMBSQG", "QNX"},
        {"Jailhouse", "Jailhouse"},   {"OpenBSDVMM58", "OpenBSD vmm"},
    };
    for (const auto& [known, name] : names)
    {
        if (signature == known)
        {
            return name;
        }
    }
    return signature;
}

std::string HypervisorOfFirmware(const std::string& vendor, const std::string& product)
{
    // (vendor, product or empty for any, hypervisor)
    const struct
    {
        const char* vendor;
        const char* product;
        const char* name;
    } machines[] = {
        {"QEMU", "", "QEMU"},
        {"innotek GmbH", "", "VirtualBox"},
        {"VMware, Inc.", "", "VMware"},
        {"Xen", "", "Xen"},
        {"Parallels Software International Inc.", "", "Parallels"},
        {"Microsoft Corporation", "Virtual Machine", "Hyper-V"},
        {"", "KVM", "KVM"},
        {"", "BHYVE", "bhyve"},
    };
    // An empty field in a row matches anything, so each row needs at least one that is filled.
    // Order decides between rows: vendor "QEMU" with product "KVM" gives "QEMU", as that row comes
    // first.
    for (const auto& machine : machines)
    {
        if ((*machine.vendor == '\0' || vendor == machine.vendor) &&
            (*machine.product == '\0' || product == machine.product))
        {
            return machine.name;
        }
    }
    return std::string();
}

} // namespace SystemProbe
