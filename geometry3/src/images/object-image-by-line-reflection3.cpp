// object_image_by_line_reflection3: an object's image by the half-turn about a line. A line picked
// first is always the mirror, so a second line is the object.
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

constexpr Class kClass =
    imageClass(id::object_image_by_line_reflection3, G3_SOURCE, {{id::in_line, 1, 0}, {id::in_object, 1, 0}});

int operate(sDEObject* relation, void* data)
{
    return operateTransformation(kClass, relation, data, baseProc, nullptr, [&](const DEMathKernel& mk, sMKTransfo3* t) {
        sMKLine3* line = de::getMKLine3(input(relation, id::in_line));
        return line && mk.GetLineReflectionByAxis3(line, t) >= 1;
    });
}

bool isMirrorAlone(sDEObject* asPicked)
{
    return isLineLike(DEDereference(asPicked));
}

constexpr Reflection kReflection{isMirrorAlone,       isLineLike,        id::in_line,      L"oiblr3_reflect_in_x_string",
                                 L"oiblr3_reflect_x_string", L"oiblr3_x_string", L"oiblr3_in_x_string",
                                 L"oiblr3_description_string"};

constexpr image::Behaviour kBehaviour = reflection<kClass, kReflection>(operate);

} // namespace

bool registerObjectImageByLineReflection3Class()
{
    return image::registerClass<kClass, kBehaviour>();
}

} // namespace g3
