// polynet3: a drawn polyhedron held as a kernel net of faces glued along their edges, flat,
// folded part-way or closed. Its relation computes the net, or the document gives it as the
// kernel's net text; the kind keeps the subtype code and, for a reference solid, its symbol.
#include "de/de-geometry-records.h"
#include "de/de-streams.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"
#include "kinds/subtypes.h"
#include "kinds/temporary-points.h"
#include "registration/registration.h"

#include <cwchar>
#include <optional>
#include <string>

namespace g3 {

namespace {

using Rep = DEPolynet3Info;

// Handed to registration at the end of the file; the handlers forward to it what they do not
// answer themselves, so none of them may run before the class is registered.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::polynet3;

// Reference solids are numbered 1 to this.
constexpr int kLastSymbol = 24;

// The net, its code and its symbol, as the other kinds copy their values.
constexpr kind::RecordKind<Rep, sMKNet3> kRecord{{classId, kind::netCreationWord, nullptr, id::label_of_polynet3, 3},
                                                 kind::handleFields(kind::field(&Rep::handle, kind::net3Handle, "rep->handle != 0")),
                                                 nullptr,
                                                 kind::takeFields<&Rep::type, &Rep::symbol>,
                                                 nullptr,
                                                 id::get_polynet3_info,
                                                 id::set_polynet3_info,
                                                 kind::takeFields<&Rep::type, &Rep::symbol>,
                                                 {}, nullptr};

// The result can be null; callers test it, directly or through kind::kernelFor, before they touch
// a field.
Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

// The folded code is the one that makes byCode answer 0 to the area and volume queries.
bool isFolded(const Rep& rep)
{
    return rep.type == DE_POLYNET_FOLDED;
}

// Used only for nets without a reference symbol. An unlisted code falls back to the general name
// instead of failing.
const wchar_t* typeName(int code)
{
    switch (code) {
    case DE_POLYNET_FLAT:
        return L"empty_polynet3";
    case DE_POLYNET_TETRAHEDRON:
        return L"tetra_polynet3";
    case DE_POLYNET_BOX:
        return L"xyzbox_polynet3";
    case DE_POLYNET_CONVEX:
        return L"convex_polynet3";
    case DE_POLYNET_FOLDED:
        return L"folded_polynet3";
    default:
        return L"polynet3";
    }
}

// A net the kernel cannot read leaves the object undefined.
bool readNet(const DEMathKernel& mk, Rep& rep, const wchar_t* text)
{
    // Only a negative status is a failure, so zero counts as read.
    return mk.ParseNet3(rep.handle, text, nullptr) >= 0;
}

int serializeElements(sDEObject* object, void* data)
{
    // An undefined object writes no value element; the base still writes its own part.
    if (!kind::isDefined(object))
        return baseProc(object, de::id::serialize_elements, data);
    auto [parent, rep, mk] = kind::opening<sDETreeRep, repOf>(object, data, "value != 0");
    if (!mk)
        return -1;
    // The net is written to a string first, so that a kernel failure returns before parent has
    // been given an element.
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    if (mk->SerializeNet3(rep->handle, &stream) < 0)
        return -1;
    if (!kind::isWritten(kind::appendTextElement(parent, de::id::value, text)))
        return -1;
    // The base comes last, which puts the value element ahead of whatever the base appends.
    return baseProc(object, de::id::serialize_elements, data);
}

// A reference solid is named by its kernel text and "_rnet3"; a symbol the kernel does not know
// is refused before it is asked.
int getTextField(sDEObject* object, void* data)
{
    // A null gtf means the request is already settled, and answer is then the result to hand back.
    auto [gtf, rep, mk, answer] = kind::openTextField<repOf>(object, data, L"type", baseProc, G3_SOURCE);
    if (!gtf)
        return answer;
    // A symbol of zero or less marks an ordinary net, named by its code: DE_POLYNET_BOX gives
    // "xyzbox_polynet3".
    if (rep->symbol < 1)
        return kind::writeTypeName(*gtf, typeName(rep->type));
    if (rep->symbol > kLastSymbol)
        return -1;
    // Collected in a string so that nothing reaches gtf->out when the kernel fails; otherwise the
    // caller could be left with half a name.
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    const MKReferencePolyhedronSymbol symbol{rep->symbol};
    int s = mk->SerializeReferencePolyhedronSymbol(&symbol, &stream);
    if (s < 0)
        return s;
    kind::write(gtf->out, text);
    kind::write(gtf->out, L"_rnet3");
    return 1;
}

int draw(sDEObject* object, DEGraphicDevice& dev, const DEMathKernel& mk)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Any status from zero up becomes 0, so the caller sees just drawn or failed.
    return G3_FAILS(mk.DiscretizeGraphicNet3(rep->handle, &dev.mkDevice) >= 0, "s >= 0") ? -1 : 0;
}

// Vertices are the simple case, with this object as the one input. Edges and faces need the second
// picked object too and go through otherPicks.
constexpr kind::OneInputPick kPicks[] = {{5, id::vertex_of_polynet3, id::in_polynet, id::point3, id::out_point, true}};

// An empty result means the pick kind is not dealt with here, which differs from -1, a pick that
// was recognised but failed.
std::optional<int> otherPicks(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    // The object may be in either place of the pick. If both places hold it, other is the object
    // itself, which the first three kinds refuse.
    sDEObject* other = pick->objects[0] != object ? pick->objects[0] : pick->objects[1];
    switch (pick->kind) {
    case 9:
    case 10:
    case 11:
        // Kinds 9 to 11 need two different objects; the kinds below skip this test and accept the
        // same one twice.
        if (other == object)
            return -1;
        [[fallthrough]];
    case 13:
    case 15:
    case 17:
    case 22:
    case 24:
    case 26: {
        // Sorts the kinds into faces (11, 22, 24, 26) and edges (9, 10, 13, 15, 17). For example,
        // 13 is neither 11 nor at least 22, so it asks for an edge. A new case label must fit this
        // split.
        const bool face = pick->kind == 11 || pick->kind >= 22;
        return kind::partPick(object, {face ? id::face_of_polynet3 : id::edge_of_polynet3, id::in_polynet, face}, cio,
                              pick, other);
    }
    default:
        return std::nullopt;
    }
}

int imageOf(const DEMathKernel& mk, const sMKTransfo3* transfo, const Rep& source, Rep& target)
{
    // The image goes straight into the target's own net. The code and symbol follow only once that
    // has worked, and a status of zero is passed on with both already copied.
    int status = mk.GetNetImage3(transfo, source.handle, target.handle);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    target.type = source.type;
    target.symbol = source.symbol;
    return status;
}

int areaOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeArea3& aca)
{
    return mk.GetAreaOfPolynet3(rep.handle, aca.mode, aca.area);
}

int volumeOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeVolume3& acv)
{
    return mk.GetVolumeOfPolynet3(rep.handle, acv.mode, acv.volume);
}

// The mean of the distinct vertices; -1 for a net of two or fewer, 0 with one at infinity.
int getBarycenter(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    // The argument is asked for only when there is a kernel, so the single null test below covers
    // both failures.
    sDEObject* argument = mk ? kind::barycenterPoint(data, G3_SOURCE, __LINE__) : nullptr;
    sMKPoint3* handle = nullptr;
    if (!argument || DEProcessMessage(argument, de::id::get_kernel_handle, &handle) != 1)
        return -1;
    // With a count of zero and no array the call only reports how many distinct vertices there
    // are; the second call fetches them.
    const int n = mk->GetNetUniqueVertices(rep->handle, 0, nullptr);
    if (n <= 2)
        return -1;
    // The points belong to this object, which is why the early returns below release nothing by
    // hand.
    kind::TemporaryPoints vertices(*mk, n);
    if (!vertices.made() || mk->GetNetUniqueVertices(rep->handle, n, vertices.points.data()) < 0)
        return -1;
    double sum[3] = {};
    for (sMKPoint3* vertex : vertices.points) {
        double h[4];
        if (mk->GetPointDoubleCoordinates3(vertex, h) < 0)
            return -1;
        // Must come before the division, since h[3] is the homogeneous weight and a point at
        // infinity has none to divide by.
        if (kind::isAtInfinity(h[3]))
            return 0;
        // Coordinates are homogeneous: (2, 4, 6, 2) adds (1, 2, 3) to the sum.
        for (int i = 0; i < 3; ++i)
            sum[i] += h[i] / h[3];
    }
    // Every vertex has equal weight, whatever the faces' areas. Vertices (0,0,0), (3,0,0) and
    // (0,3,0) give (1, 1, 0), written with weight 1 into the argument's own point.
    const double mean[4] = {sum[0] / n, sum[1] / n, sum[2] / n, 1.0};
    return mk->SetPointDoubleCoordinates3(mean, handle) < 0 ? -1 : 1;
}

// The distance between the first two distinct vertices: 1, 0 when it is zero, -1 on failure.
int firstEdge(const DEMathKernel& mk, const Rep& rep, sMKReal* scratch, double& edge)
{
    // The caller lends scratch for the kernel's distance, and edge is left unset unless the answer
    // is 1.
    kind::TemporaryPoints ends(mk, 2);
    if (G3_FAILS(ends.made(), "vertex[i] != 0"))
        return -1;
    if (mk.GetNetUniqueVertices(rep.handle, 2, ends.points.data()) < 1
        || mk.GetDistanceBetweenTwoPoints3(ends.points[0], ends.points[1], scratch) != 1)
        return -1;
    // Tested on the kernel real, before conversion, so that a zero length is reported as 0 and
    // never becomes a divisor.
    if (mk.IsRealZero(scratch) != 0)
        return 0;
    // This call reports success as 0, unlike the distance call above, which reports 1.
    return mk.GetRealDoubleValue(scratch, &edge) == 0 ? 1 : -1;
}

// The ratio of the edges of two copies of one reference solid.
int getDilationFactor(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    // Without a symbol nothing says that the two nets have the same shape, so a ratio of edges
    // would mean nothing. This is "no factor", not an error.
    if (rep->symbol == 0)
        return 0;
    auto* gdf = static_cast<DEGetDilationFactor*>(data);
    if (G3_FAILS(gdf != nullptr, "gdf != 0"))
        return -1;
    // Starts zeroed and is filled by the reference's answer. The net in it still belongs to the
    // reference, so it is not destroyed here.
    Rep other{};
    if (!gdf->reference || DEProcessMessage(gdf->reference, id::get_polynet3_info, &other) != 1)
        return -1;
    // Different solids are not copies of one another, so they have no common factor.
    if (other.symbol != rep->symbol)
        return 0;
    // One edge stands for the whole solid because the symbols are known to be equal at this point.
    return kind::writeFirstLengthRatio<firstEdge>(*mk, *rep, other, gdf->factor);
}

// The answers that depend on the code and symbol alone.
int byCode(sDEObject*, const Rep& rep, int messageId, void* data)
{
    switch (messageId) {
    case id::query_define_dilation_factor:
        return rep.symbol != 0 ? 1 : 0;
    case id::query_area3_target:
        // The stream is optional: a caller may ask just for yes or no. The name is written only
        // when the answer is yes.
        if (!isFolded(rep) && data)
            kind::write(static_cast<sDEOutStream*>(data), L"surface_area");
        return isFolded(rep) ? 0 : 1;
    // Of the messages that ownMessage sends here, the volume query is the one that lands in this
    // case.
    default:
        return isFolded(rep) ? 0 : 1;
    }
}

int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_kernel_handle:
        // The net is reached through get_polynet3_info.
        static_cast<void>(G3_FAILS(false, "0"));
        return -1;
    case id::query_area3_target:
    case id::query_define_dilation_factor:
    case id::query_volume3_target:
        return kind::byRep<repOf, byCode>(object, messageId, data);
    // Answered without looking at the net, so 1 does not promise a point: getBarycenter can still
    // give -1 for two vertices or 0 for one at infinity.
    case id::query_get_barycenter:
        return 1;
    default:
        return baseProc(object, messageId, data);
    }
}

// The adapters here wrap the small functions above and find the kernel for them, which is why
// draw, areaOf and volumeOf receive it as an argument.
constexpr kind::Behaviour kBehaviour{.parseElement = kind::valueElement<repOf, readNet, baseProc>, .serializeElements = serializeElements,
                                     .createImplicitObjects = kind::byPickTable<kPicks, otherPicks, baseProc>, .getTextField = getTextField,
                                     .render = kind::renderDefined<draw>,
                                     .applyTransfo = kind::applyRecordTransfo<kRecord, imageOf>,
                                     .computeArea = kind::measuredBy<DEComputeArea3, repOf, areaOf>,
                                     .computeVolume = kind::measuredBy<DEComputeVolume3, repOf, volumeOf>,
                                     .getBarycenter = getBarycenter, .getDilationFactor = getDilationFactor,
                                     .own = ownMessage};

// Just the net goes into the snapshot; drawing it needs neither the code nor the symbol.
int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    DEPolynet3Info info{};
    if (!de::getPolynet3Info(o, &info))
        return -1;
    return kind::fillHandle(mk, info.handle, s, kind::net3Handle);
}

using Snapshots = kind::HandleSnapshot<sMKNet3, kind::net3Handle, &DEMathKernel::GetNetImage3>;

// The net is drawn without clipping, so t serves only for its kernel and none of its temporaries
// is made.
int drawSnapshot(kind::Temporaries& t, DEGraphicDevice& dev, kind::Snapshot& s)
{
    return kind::discretized(t.mk.DiscretizeGraphicNet3(kind::as<sMKNet3>(s.handle), &dev.mkDevice));
}

constexpr kind::Recording kRecording{.classId = classId, .key = L"polynet3", .creationWord = kind::netCreationWord,
                                     .pickRank = 3, .fill = fillSnapshot, .destroy = Snapshots::destroy, .map = Snapshots::map,
                                     .draw = drawSnapshot};

} // namespace

// The size given here must be that of the record repOf casts to, as both describe the same
// storage.
bool registerPolynet3Class()
{
    return kind::registerRecorded<kRecord, kBehaviour, baseProc>(sizeof(Rep), kRecording);
}

} // namespace g3
