/*
 * Writes a text in one piece and reports failure with the system's reason. Each errno is copied
 * right after the call that set it, because later library calls may change it.
 */
#include "tools/hwprobe/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool WriteOutput(const std::string& path, const std::string& text)
{
    if (path.empty())
    {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        {
            const int reason = errno;
            std::fprintf(stderr, "hwprobe: cannot write to standard output: %s\n",
                         std::strerror(reason));
            return false;
        }
        return true;
    }
    // Binary mode keeps line feeds unchanged on Windows. An existing file is emptied by this call.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        const int reason = errno;
        std::fprintf(stderr, "hwprobe: cannot write %s: %s; give --output a file you may write\n",
                     path.c_str(), std::strerror(reason));
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int writeReason = errno;
    // Closing flushes the buffer, so a full disk may show only here. It runs after a failed write
    // too, so that the file is closed before it is removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        const int reason = !written ? writeReason : errno;
        std::remove(path.c_str());
        std::fprintf(stderr, "hwprobe: cannot write %s: %s; nothing was written\n", path.c_str(),
                     std::strerror(reason));
        return false;
    }
    return true;
}
