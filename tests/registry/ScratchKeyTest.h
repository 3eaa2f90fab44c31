#pragma once

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>

// Every test works below a key of its own in HKEY_CURRENT_USER\Software, deleted afterwards.
class ScratchKeyTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates `subKey` below the scratch key; the caller closes it.
    HKEY Create(const char* subKey, uint32_t* disposition = nullptr);

    // The scratch key's path below HKEY_CURRENT_USER, and a handle to it.
    std::string path;
    HKEY scratch = nullptr;
};
