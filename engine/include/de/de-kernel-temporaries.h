/* Kernel values that live for one computation: made by the kind's create function of the engine's
   kernel table when the scope starts and destroyed with it, on every path out. A failed creation
   leaves a null handle, which the caller tests. The code is inline: each module keeps its own
   hidden copy. */
#ifndef KX3DE_DE_KERNEL_TEMPORARIES_H
#define KX3DE_DE_KERNEL_TEMPORARIES_H

#include "de/de.h"

namespace de {

template <class Handle, Handle* (*DEMathKernel::*Create)(), int (*DEMathKernel::*Destroy)(Handle*)>
class Temporary {
public:
    explicit Temporary(const DEMathKernel* mk)
        : mk_(mk)
        , handle_((mk->*Create)())
    {
    }
    ~Temporary()
    {
        if (handle_)
            (mk_->*Destroy)(handle_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    Handle* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    const DEMathKernel* mk_;
    Handle* handle_;
};

using TemporaryPoint3 = Temporary<sMKPoint3, &DEMathKernel::CreatePoint3, &DEMathKernel::DestroyPoint3>;
using TemporaryLine3 = Temporary<sMKLine3, &DEMathKernel::CreateLine3, &DEMathKernel::DestroyLine3>;
using TemporaryPlane3 = Temporary<sMKPlane3, &DEMathKernel::CreatePlane3, &DEMathKernel::DestroyPlane3>;
using TemporaryPlaneSubset3 =
    Temporary<sMKPlaneSubset3, &DEMathKernel::CreatePlaneSubset3, &DEMathKernel::DestroyPlaneSubset3>;
using TemporaryLineParameter3 =
    Temporary<sMKLineParameter3, &DEMathKernel::CreateLineParameter3, &DEMathKernel::DestroyLineParameter3>;
using TemporaryPlaneParameter3 =
    Temporary<sMKPlaneParameter3, &DEMathKernel::CreatePlaneParameter3, &DEMathKernel::DestroyPlaneParameter3>;
using TemporaryConicParameter3 =
    Temporary<sMKConicParameter3, &DEMathKernel::CreateConicParameter3, &DEMathKernel::DestroyConicParameter3>;

} // namespace de

#endif
