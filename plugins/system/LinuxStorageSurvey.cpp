#include "plugins/system/LinuxStorageSurvey.h"

#include "plugins/common/ResultKeys.h"
#include "plugins/common/TextFields.h"

#include <optional>
#include <string>

namespace SystemProbe
{

namespace
{

// The folder below sys/block of the disk that is, or holds, the device "major:minor". Found
// by the disks' and partitions' dev files, so that no path needs a colon or a "..": neither
// survives every file system the fixtures are read from.
std::optional<std::string> DiskOf(const Probes::SourceTree& tree, const std::string& device)
{
    const auto isDevice = [&tree, &device](const std::string& folder)
    { return Probes::Trim(tree.Read(folder + "dev").value_or(std::string())) == device; };
    for (const std::string& disk : tree.List("sys/block"))
    {
        const std::string folder = "sys/block/" + disk + "/";
        if (isDevice(folder))
        {
            return folder;
        }
        for (const std::string& entry : tree.List(folder))
        {
            if (tree.Read(folder + entry + "/partition") && isDevice(folder + entry + "/"))
            {
                return folder;
            }
        }
    }
    return std::nullopt;
}

} // namespace

void SurveyLinuxStorage(const Probes::SourceTree& tree, const HostFacts& facts,
                        Detection::IResultDatabase* db)
{
    for (const FolderSpace& folder : facts.folders)
    {
        const char* role = folder.role.c_str();
        db->AddString(ResultKeys::StoragePath, folder.path.c_str(), role);
        db->AddUInt64(ResultKeys::StorageTotal, folder.total, role);
        db->AddUInt64(ResultKeys::StorageFree, folder.free, role);
        if (folder.major == 0)
        {
            continue; // an anonymous device: no disk below it
        }
        const auto disk =
            DiskOf(tree, std::to_string(folder.major) + ":" + std::to_string(folder.minor));
        const auto rotational = disk ? tree.ReadNumber(*disk + "queue/rotational") : std::nullopt;
        if (rotational)
        {
            db->AddULong(ResultKeys::StorageSolidState, *rotational == 0 ? 1 : 0, role);
        }
    }
}

} // namespace SystemProbe
