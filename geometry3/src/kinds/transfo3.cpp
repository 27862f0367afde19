// transfo3: one projective transformation of space, one kernel Transfo3, as the transformation
// constructions compute it and the views read it. Not a drawn kind: it has no drawing, picking or
// text, and answers its value messages with 0 on success.
#include "ids/ids.h"
#include "kinds/kinds.h"

namespace g3 {

namespace {

using Rep = kind::HandleRep<sMKTransfo3>;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::transfo3;

constexpr kind::HandleKind<sMKTransfo3> kKind{{classId, 0, nullptr, 0, 0}, kind::transfo3Value, "rep != 0", "xrep != 0", 0};

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

// get_transfo3_double_value and set_transfo3_double_value: 16 doubles as the kernel lays out a
// matrix. Setting scales it to unit norm and leaves the defined bit alone.
int matrix(sDEObject* object, int messageId, void* data)
{
    if (G3_FAILS(data != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    int status = messageId == id::get_transfo3_double_value
        ? mk->GetTransfoDoubleMatrix3(rep->handle, static_cast<double*>(data))
        : mk->SetTransfoDoubleMatrix3(static_cast<const double*>(data), rep->handle);
    return status < 0 ? -1 : 0;
}

int dispatch(sDEObject* object, int messageId, void* data)
{
    if (kind::Answer a = kind::handleProtocol(kKind, baseProc, object, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case id::get_transfo3_double_value:
    case id::set_transfo3_double_value:
        return matrix(object, messageId, data);
    default:
        return baseProc(object, messageId, data);
    }
}

} // namespace

bool registerTransfo3Class()
{
    return kind::registerKind(classId, de::id::object, sizeof(Rep), de::messageProc<dispatch>, baseProc);
}

} // namespace g3
