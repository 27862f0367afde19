// The shared library as other programs see it: the flat functions are there, the kernel's
// internals are not.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "kx3mk/kx3mk.h"

TEST(KernelSharedLibrary, ExportsFlatFunctionsOnly)
{
    EXPECT_EQ(MKGetLibraryVersion(), 318);
    void* library = dlopen("libkx3mk.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(dlsym(library, "MKInitLibraryInternal"), nullptr);
    EXPECT_NE(dlsym(library, "MKGetRealApproximation"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN2mk19initRealApproxTableEv"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN2mk9approxKeyEd"), nullptr);
    dlclose(library);
}
