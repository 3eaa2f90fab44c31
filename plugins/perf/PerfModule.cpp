#include "platform/Export.h"
#include "plugins/common/ProbeIds.h"
#include "plugins/common/ProbeModule.h"
#include "plugins/perf/PerfTest.h"

// The benchmark reads the processor, memory and adapters the other two probes found.
HWPROBE_C_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    return Probes::OneProbeModule<Perf::PerfTest>(
        "Performance", ProbeIds::Perf, 1,
        {{ProbeIds::System, "System"}, {ProbeIds::Display, "Display adapters"}});
}
