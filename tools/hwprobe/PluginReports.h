#pragma once

#include <string>
#include <vector>

// The plug-in manager's sentences for a person, gathered from the debugger output while this
// object lives: each module it refuses, with the reason (the loader's own words when loading
// failed), and each plug-in it leaves out for an identifier already taken, naming both files.
// The detection's own failure names only the file, and a plug-in left out fails nothing.
class PluginReports
{
public:
    PluginReports();
    ~PluginReports();
    PluginReports(const PluginReports&) = delete;
    PluginReports& operator=(const PluginReports&) = delete;

    // Writes each sentence gathered since the last call to standard error after "hwprobe: ".
    void Print();

private:
    static void Receive(const char* text, void* context);

    std::vector<std::string> reports;
};
