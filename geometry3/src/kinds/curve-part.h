// The kinds that are a part of a curve (the subline, the subconic): a carrying curve, the part of
// it, the code that says which part, and the part's end points, which copies and info records
// carry with the code and a transformation maps with the curve. A part the document stores is
// written as its end points back to back.
#ifndef KX3DE_GEOMETRY3_CURVE_PART_H
#define KX3DE_GEOMETRY3_CURVE_PART_H

#include "helpers/vertex-array-utils.h"
#include "kinds/kinds.h"

namespace g3::kind {

template <auto Code, class Rep, class Curve, class Part>
constexpr RecordKind<Rep, Curve, Part> curvePartRecord(int classId, int labelClass,
                                                       HandleFields<Rep, Curve, Part> handles, int getInfo,
                                                       int setInfo, const wchar_t* const* subtypeNames,
                                                       int subtypeCount, std::wstring (*typeName)(const Rep&))
{
    return {{classId, sublineCreationWord, nullptr, labelClass, 2},
            handles,
            nullptr,
            takeFieldsAndVertices<Code>,
            clearVertices<Rep>,
            getInfo,
            setInfo,
            takeFieldsAndVertices<Code>,
            {Code, subtypeNames, subtypeCount},
            typeName};
}

// The image of a part: the target takes the image of the source's curve, part, code and end
// points; Rebuild, where the kind has one, then makes the part again from the mapped end points.
// The kernel's answer for the curve.
template <const auto& Record, auto Curve, auto Part, auto Code, auto MapCurve, auto CopyPart, auto Rebuild>
int curvePartImage(const DEMathKernel& mk, const sMKTransfo3* transfo, const RecordRep<Record>& source,
                   RecordRep<Record>& target)
{
    const int status = mapCurvePart<Curve, Part, Code, MapCurve, CopyPart>(mk, transfo, source, target, G3_SOURCE);
    if constexpr (Rebuild != nullptr) {
        if (status >= 0)
            Rebuild(mk, target);
    }
    return status;
}

template <const auto& Record, auto Curve, auto Part, auto Code, auto MapCurve, auto CopyPart, auto Rebuild = nullptr>
constexpr auto applyCurvePartTransfo =
    applyRecordTransfo<Record, curvePartImage<Record, Curve, Part, Code, MapCurve, CopyPart, Rebuild>>;

// serialize_elements: a defined part that Stored says the document keeps writes its first N end
// points back to back as its value (failed when it has fewer); any other writes no value. Either
// then hands the message to the base, which keeps its graphic attributes.
template <auto RepOf, bool (*Stored)(const std::remove_pointer_t<decltype(RepOf(nullptr))>&), int N,
          DEMessageProc& BaseProc>
int serializeEndPoints(sDEObject* object, void* data)
{
    auto* rep = RepOf(object);
    if (isDefined(object) && rep && Stored(*rep)) {
        auto* parent = static_cast<sDETreeRep*>(data);
        if (G3_FAILS(parent != nullptr, "value != 0"))
            return -1;
        const DEMathKernel* mk = kernelFor(rep, G3_SOURCE, __LINE__);
        if (!mk || rep->nVertices < N)
            return -1;
        std::wstring text;
        Written written = Written::yes;
        for (int i = 0; i < N && written == Written::yes; ++i)
            written = appendValueText(*mk, rep->vertices[i], point3Value, text);
        if (written == Written::yes)
            written = appendTextElement(parent, de::id::value, text);
        if (!isWritten(written))
            return -1;
    }
    return BaseProc(object, de::id::serialize_elements, data);
}

} // namespace g3::kind

#endif
