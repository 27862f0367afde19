// A stand-in for the engine's kernel table in the modules' tests: a copy of the table whose
// entries a test replaces (to change the order of two answers, or to make a call fail), which
// DEGetMathKernelInstance hands out while the double lives. The modules reach the kernel only
// through that function, so the test program defines it here and passes on to the engine's own
// whenever no double is installed. Include this header in one file of a test program only.
#ifndef KX3DE_TEST_KERNEL_DOUBLE_H
#define KX3DE_TEST_KERNEL_DOUBLE_H

#include "de/de.h"

#include <dlfcn.h>

namespace de::testing {

class KernelDouble {
public:
    // The engine's own table, whatever double is installed.
    static const DEMathKernel* real()
    {
        using Get = const DEMathKernel* (*)();
        static const Get engine = reinterpret_cast<Get>(dlsym(RTLD_NEXT, "DEGetMathKernelInstance"));
        return engine ? engine() : nullptr;
    }

    static const DEMathKernel* installed() { return current(); }

    // A copy of the engine's table, handed out from now on; the engine needs to run.
    KernelDouble() : table(*real()) { current() = &table; }
    ~KernelDouble() { current() = nullptr; }
    KernelDouble(const KernelDouble&) = delete;
    KernelDouble& operator=(const KernelDouble&) = delete;

    DEMathKernel table;

private:
    static const DEMathKernel*& current()
    {
        static const DEMathKernel* installed = nullptr;
        return installed;
    }
};

} // namespace de::testing

extern "C" const DEMathKernel* DEGetMathKernelInstance(void)
{
    const DEMathKernel* double_ = de::testing::KernelDouble::installed();
    return double_ ? double_ : de::testing::KernelDouble::real();
}

#endif
