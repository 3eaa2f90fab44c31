#include "adapterscan/AdapterSurvey.h"
#include "adapterscan/Direct3DFactory.h"
#include "platform/Export.h"

// The library's only export, looked up by this plain name by whoever loads the library.
HWPROBE_C_EXPORT int Run(Detection::IResultDatabase* db)
{
    return AdapterScan::Survey(&AdapterScan::CreateSystemDirect3D, db);
}
