/*
 * Runs the whole chain in one call: results to summary, summary to choices, choices into settings
 * that the caller owns and keeps alive.
 */
#include "plugins/video/VideoInterpreter.h"

namespace Video
{

VideoInterpreter::VideoInterpreter(VideoSettings& settings) : settings(settings) {}

ParameterList* VideoInterpreter::GetParameterList()
{
    return settings.List();
}

void VideoInterpreter::Interpret(const Detection::IResultDatabase* database)
{
    settings.Apply(VideoChoices::Choose(MachineSummary::Read(*database)));
}

void VideoInterpreter::Save() {}

} // namespace Video
