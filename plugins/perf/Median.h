#pragma once

#include <vector>

namespace Perf
{

// The median of the samples (the mean of the middle two for an even count); 0 when empty. The
// median of short repetitions shrugs off the one that another program interrupted.
double Median(std::vector<double> samples);

} // namespace Perf
