#pragma once

#include "plugins/video/MachineSummary.h"

#include <cstdint>
#include <string>

namespace Video
{

// Quality levels, in the order of the "Quality" entries.
enum Quality
{
    Low,
    Medium,
    High,
    Ultra
};

const char* QualityName(Quality quality);

// How good the picture may be on a machine, and why. The README's table "How the video
// settings are chosen" states the same rule; a test holds the two together.
//
// Overall quality is the lowest of three levels:
// - the GPU's: its measured compute figure against the tiers' GFLOPS; without a figure, its
//   type (discrete counts as High, anything else as Low);
// - its memory's: video memory against the tiers' sizes; an integrated GPU counts the half
//   of the system memory it may share, the same figure on every operating system;
// - the processor's: the processors it works with, measured (all over one) or counted.
// Texture quality follows the GPU's memory alone. Sizes count as the nominal size they round
// up to, since systems report less than is fitted (15.6 GiB of a 16 GB memory).
class QualityRule
{
public:
    struct Tier
    {
        Quality quality;
        double gflops;     // measured GFLOPS from which the GPU reaches the tier
        double memoryGB;   // video memory the tier takes, nominal GB
        double processors; // processors the tier takes
    };
    // Highest first; Low takes nothing, and its GFLOPS serve only the pixel budget.
    static const Tier Tiers[4];
    // Texture quality from video memory, highest first; below the last, Low.
    struct TextureTier
    {
        Quality quality;
        double memoryGB;
    };
    static const TextureTier TextureTiers[2];
    // A tier's GFLOPS pay for this many pixels at its quality.
    static const double TierPixels;

    struct Decision
    {
        Quality quality = Low;
        Quality textureQuality = Low;
        // Pixels the GPU renders at `quality` at the speed the tiers assume.
        double pixelBudget = 0;
        std::string qualityReason;
        std::string textureReason;
        std::string budgetReason;
    };

    static Decision Decide(const MachineSummary& machine);

    // The nominal size a reported size rounds up to, in GB (GiB, as memory is sold).
    static double NominalGB(uint64_t bytes);
};

} // namespace Video
