// Starts the kernel for a test and stops it afterwards, as the engine does around a session.
#pragma once

#include <gtest/gtest.h>

#include "kx3mk/mk-core.h"

class StartedKernel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(MKInitLibraryInternal(&console), 1); }
    void TearDown() override { MKFreeLibraryInternal(); }

private:
    int console = 0;
};
