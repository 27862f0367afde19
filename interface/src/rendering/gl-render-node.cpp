/*
 * Draws a tree of layout boxes with OpenGL, or picks in it when the request carries a pick vector.
 * Boxes are taken parent before child and sibling after sibling: each is cut to the clip
 * rectangle, filled according to the class of its object and then framed, with positions added up
 * on the way down. A 3D view gathers its owner's objects in a fixed order and sends them through
 * one device, in a single selection pass or in three drawing passes that build on the same depth
 * buffer. The view's lens is multiplied onto the projection already current, so the partial view
 * has to be set up before it.
 */
#include "rendering/gl-render-node.h"

#include "helpers/failure.h"
#include "ids/ids.h"
#include "rendering/gl-graphic-device.h"
#include "rendering/gl-math.h"
#include "rendering/selection-picking.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace de {

namespace ui = ::ui::id;

namespace {

// Rows alternating four bytes 0xCC and four bytes 0x33: pairs of set and clear pixels, shifted by
// two on every other row.
constexpr std::array<GLubyte, 128> makeStippleMask()
{
    // 128 bytes are 32 rows of 32 pixels, the size glPolygonStipple reads, so i / 4 is the row
    // number.
    std::array<GLubyte, 128> mask{};
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = (i / 4) % 2 == 0 ? 0xCC : 0x33;
    return mask;
}
constexpr std::array<GLubyte, 128> gStippleMask = makeStippleMask();

constexpr GLubyte kGridColour[3] = {204, 204, 224};
constexpr double kGridStep = 0.5;
constexpr int kSizeHandleContrast = 61;
// The model matrix moves the figure this far from the eye and the projection moves it back, so
// positions do not change. Fog and lighting are computed between the two and see the figure at
// this distance.
constexpr double kEyeDistance = 50.0;
// The selection buffer that lives on the stack: enough for a pick of 256 records.
constexpr std::size_t kStackSelectWords = 1024;

// Measured in pixels from the top left. OpenGL counts from the bottom, so callers turn y into H -
// y - h: with H = 600, y = 100 and h = 200 the result is 300.
struct Rect {
    int x, y, w, h;
};

// A box may have no object, which counts as having no state.
bool hasState(sDEObject* object, int bit)
{
    return object && DEGetObjectStateBits(object, bit) != 0;
}

// Leaves the projection as the current matrix at identity, ready for glConcatPartialView, which
// multiplies onto what it finds.
void selectProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

bool isActiveView(sDEObject* view)
{
    sDEObject* owner = DEGetOwner(view);
    return owner && DEGetAttributeElement(owner, ui::active_view, 0) == view;
}

// The origin is the page's top left corner and y runs downwards as negative values. The states
// switched off here are not restored.
void drawPageGrid(double width, double height)
{
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glShadeModel(GL_FLAT);
    glColor3ubv(kGridColour);
    glBegin(GL_LINES);
    // Counted in steps, so that a whole width gets its last line however the sum rounds.
    for (int i = 0; i * kGridStep <= width; ++i) {
        glVertex2d(i * kGridStep, 0);
        glVertex2d(i * kGridStep, -height);
    }
    for (int i = 0; i * kGridStep <= height; ++i) {
        glVertex2d(0, -i * kGridStep);
        glVertex2d(width, -i * kGridStep);
    }
    glEnd();
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
}

// The page's own picture; answers its own result.
bool renderPage(const DERenderDocumentWorkspace& r, sDEObject* page, const Rect& visible, int ax, int ay, int bw,
                int bh)
{
    const int H = r.height;
    // The viewport covers just the visible part; the projection below makes up for the part cut
    // away.
    glViewport(visible.x, H - visible.y - visible.h, visible.w, visible.h);
    DEPageInfo info{};
    const bool ok = DEProcessMessage(page, ui::get_page_info, &info) >= 0;
    selectProjection();
    glConcatPartialView(visible.x + r.subpixelX, H + r.subpixelY - visible.y - visible.h, visible.w, visible.h, ax,
                        H - ay - bh, bw, bh);
    glScaled(1 / info.width, 1 / info.height, 1);
    // Moves the page's top left corner to the origin, the corner from which drawPageGrid starts.
    glTranslated(-info.width / 2, info.height / 2, 0);
    glMatrixMode(GL_MODELVIEW);
    if (r.flags & 4)
        glClearColor(1, 1, 1, 1);
    else
        glClearColor(1, 1, 0.96f, 1);
    // glClear ignores the viewport; the scissor rectangle set in renderBox confines it to the
    // visible part.
    glClear(GL_COLOR_BUFFER_BIT);
    if (!(r.flags & 1))
        drawPageGrid(info.width, info.height);
    return ok;
}

bool renderView(const DERenderDocumentWorkspace& r, DEBoxHierarchy* box, const Rect& visible, int ax, int ay)
{
    const int H = r.height;
    sDEObject* view = box->object;
    glViewport(visible.x, H - visible.y - visible.h, visible.w, visible.h);
    DEViewInfo info{};
    // A failed message spoils the result but does not stop the drawing.
    bool ok = DEProcessMessage(view, ui::get_view_info, &info) >= 0;
    // While picking, a view with state bit 4 is passed over.
    if (r.pickVector && hasState(view, 4))
        return ok;
    selectProjection();
    glConcatPartialView(visible.x + r.subpixelX, H + r.subpixelY - visible.y - visible.h, visible.w, visible.h, ax,
                        H - ay - box->height, box->width, box->height);
    glScaled(1 / info.values.width, 1 / info.values.height, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    DEGLRenderView request{box, r.zoom, r.pickVector, r.flags};
    // The message stands before the && so that it is sent even when ok is already false.
    ok = DEProcessMessage(view, ui::glrender_view, &request) >= 0 && ok;
    // The view may leave another matrix current, so the mode is set again to pop the right stack.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return ok;
}

void fillSizeHandle(sDEObject* handle)
{
    // Opaque black stays when the handle's owner is not a view or does not give its colour.
    GLfloat fill[4] = {0, 0, 0, 1};
    sDEObject* view = DEGetOwner(handle);
    DEViewInfo info{};
    if (view && DEIsA(view, ui::view) > 0 && DEProcessMessage(view, ui::get_view_info, &info) == 1) {
        const DERGBA c = info.attrValues.color;
        const int channels[3] = {c.r, c.g, c.b};
        // Sums how far each channel lies from its own inverse. Grey 128 gives 3 * 1 = 3, below 61,
        // so black is used; grey 100 gives 3 * 55 = 165, so the inverse, 155, is used.
        int contrast = 0;
        for (int channel : channels)
            contrast += std::abs(255 - 2 * channel);
        // Against a mid-grey neither the colour nor its inverse stands out: black does.
        for (int i = 0; i < 3; ++i)
            fill[i] = contrast < kSizeHandleContrast ? 0.0f : (255 - channels[i]) / 255.0f;
        fill[3] = c.a / 255.0f;
    }
    glClearColor(fill[0], fill[1], fill[2], fill[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

void drawFrame(const DERenderDocumentWorkspace& r, const Rect& v, int ax, int ay, int bw, int bh, const GLubyte* colour,
               bool page, bool activeView)
{
    const int H = r.height;
    // Three pixels more on each side make room for the lines outside the box. The projection spans
    // the same range, so one unit is one pixel: x = 10 and w = 100 give 7 to 113 for both.
    glViewport(v.x - 3, H - (v.y - 3) - (v.h + 6), v.w + 6, v.h + 6);
    selectProjection();
    glOrtho(v.x - 3, v.x + v.w + 3, H - (v.y - 3) - (v.h + 6), H - (v.y - 3), -1, 1);
    // Integer coordinates hit pixel centres.
    glTranslated(0.5, 0.5, 0);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
    glShadeModel(GL_FLAT);
    glLineWidth(1);
    glColor3ubv(colour);
    glBegin(GL_LINE_LOOP);
    // The corners are those of the whole box, not of its visible part, so the sides that were cut
    // away fall outside the viewport and do not appear.
    glVertex2i(ax, H - ay - 1);
    glVertex2i(ax + bw - 1, H - ay - 1);
    glVertex2i(ax + bw - 1, H - ay - bh);
    glVertex2i(ax, H - ay - bh);
    glEnd();
    // A page gets thick lines along its right and bottom edges, shifted by three pixels like a
    // shadow.
    if (page) {
        glLineWidth(3);
        glBegin(GL_LINES);
        glVertex2i(ax + bw, H - ay - 3);
        glVertex2i(ax + bw, H - ay - bh - 3);
        glVertex2i(ax + bw, H - ay - bh - 1);
        glVertex2i(ax + 3, H - ay - bh - 1);
        glEnd();
        glLineWidth(1);
    }
    // The active view gets a second outline one pixel outside the first.
    if (activeView && !(r.flags & 16)) {
        glBegin(GL_LINE_LOOP);
        glVertex2i(ax - 1, H - ay);
        glVertex2i(ax + bw, H - ay);
        glVertex2i(ax + bw, H - ay - bh - 1);
        glVertex2i(ax - 1, H - ay - bh - 1);
        glEnd();
    }
}

// One box on its own; answers its own result.
bool renderBox(const DERenderDocumentWorkspace& r, DEBoxHierarchy* box)
{
    const int ax = box->x + r.x;
    const int ay = box->y + r.y;
    const int x0 = std::max(ax, r.clipX);
    const int y0 = std::max(ay, r.clipY);
    // The box cut by the clip rectangle. When the two do not overlap, a size is zero or negative,
    // and the test below answers true because there was nothing to draw.
    const Rect visible{x0, y0, std::min(ax + box->width, r.clipX + r.clipWidth) - x0,
                       std::min(ay + box->height, r.clipY + r.clipHeight) - y0};
    if (visible.w < 1 || visible.h < 1)
        return true;
    const bool picking = r.pickVector != nullptr;
    sDEObject* object = box->object;
    // The fills are done with glClear, which is bounded by the scissor alone.
    glScissor(visible.x, r.height - visible.y - visible.h, visible.w, visible.h);
    glEnable(GL_SCISSOR_TEST);
    bool ok = true;
    bool frame = !picking;
    bool page = false;
    bool activeView = false;
    GLubyte colour[3] = {0, 0, 0};
    if (object && DEIsA(object, ui::page) > 0) {
        page = true;
        if (picking)
            frame = false;
        else
            ok = renderPage(r, object, visible, ax, ay, box->width, box->height);
        frame = frame && !(r.flags & 16);
    } else if (object && DEIsA(object, ui::view) > 0) {
        ok = renderView(r, box, visible, ax, ay);
        // State bit 8 turns the view's frame from black to mid-grey, unless flag 32 asks for no
        // such highlight.
        if (!(r.flags & 32) && hasState(object, 8))
            colour[0] = colour[1] = colour[2] = 128;
        activeView = isActiveView(object);
    } else if (object && DEIsA(object, ui::size_handle) > 0) {
        if (!picking)
            fillSizeHandle(object);
        frame = false;
    } else {
        // Any other box, including one without an object, draws nothing itself; its children are
        // still visited by renderWorkspaceNode.
        frame = false;
    }
    // Off before the frame, whose shadow and outer outline lie outside the visible part.
    glDisable(GL_SCISSOR_TEST);
    // With flag 2, frames are kept for objects that have state bit 512.
    if (frame && !((r.flags & 2) && !hasState(object, 512)))
        drawFrame(r, visible, ax, ay, box->width, box->height, colour, page, activeView);
    return ok;
}

} // namespace

bool renderWorkspaceNode(DERenderDocumentWorkspace* request)
{
    if (!request)
        return false;
    bool ok = true;
    // Siblings in a loop and children by recursion: the nesting of layout boxes is shallow, while a
    // page may hold any number of views.
    for (DEBoxHierarchy* box = request->box; box; box = box->next) {
        const int ax = box->x + request->x;
        const int ay = box->y + request->y;
        const bool visible = std::min(ax + box->width, request->clipX + request->clipWidth) - std::max(ax, request->clipX) >= 1
                             && std::min(ay + box->height, request->clipY + request->clipHeight) - std::max(ay, request->clipY) >= 1;
        // A box never picked hides what follows it from the pick.
        if (visible && request->pickVector && hasState(box->object, 1024))
            break;
        // Called before the && so that one failure does not stop the other boxes, and before the
        // children so that they paint over their parent.
        ok = renderBox(*request, box) && ok;
        if (box->child) {
            // The copy moves the origin to this box. The clip rectangle is passed on unchanged, so
            // children are not cut to their parent.
            DERenderDocumentWorkspace children = *request;
            children.box = box->child;
            children.x = ax;
            children.y = ay;
            ok = renderWorkspaceNode(&children) && ok;
        }
    }
    return ok;
}

void glConcatPartialView(double x, double y, double w, double h, double X, double Y, double W, double H)
{
    // Small letters are the visible window, capitals the whole box. Read from the last call up: a
    // unit box grows to pixels, moves relative to the window's centre and is scaled to -1..1. A
    // box of 0 to 200 seen through 100 to 200 has its right edge at (100 + 100 - 150) * 2 / 100 =
    // 1 and its left edge at -3, outside.
    glScaled(2 / w, 2 / h, 1);
    glTranslated(X + W / 2 - (x + w / 2), Y + H / 2 - (y + h / 2), 0);
    glScaled(W, H, 1);
}

bool objectGLComparatorByID::operator()(sDEObject* a, sDEObject* b) const
{
    const int idA = DEGetID(a);
    const int idB = DEGetID(b);
    // Objects without an ID come first, then IDs in rising order. Equal IDs are told apart by
    // address, since the set would otherwise drop one of the two as a duplicate.
    if (idA != idB)
        return idA == 0 || (idB != 0 && idA < idB);
    return std::greater<sDEObject*>()(a, b);
}

namespace {

using ObjectSet = std::set<sDEObject*, objectGLComparatorByID>;

// Collects the document's objects a 3D view draws.
struct DEObjectStreamToSetGLSortedByID {
    ObjectSet mSet;
    sDEObject* mView;

    static int process(void* data, sDEObject* object)
    {
        auto* self = static_cast<DEObjectStreamToSetGLSortedByID*>(data);
        if (!self || !object)
            return 0;
        // Bit 256 without bit 8 drops the object at once. With both set it is kept here, and
        // RenderStream decides once the ignored states are known.
        if (DEGetObjectStateBits(object, 256 | 8) == 256)
            return 1;
        if (DEIsA(object, id::geometric_object) <= 0 || DEGetClass(object) == id::engine_class_2067)
            return 1;
        if (DEGetClass(object) == id::text) {
            // A text attached to another view shows only there.
            sDEObject* relation = DEGetControllingRelation(object);
            // A text without a relation, or whose relation names no view, is kept for every view.
            sDEObject* attached = relation ? DEGetAttributeElement(relation, id::engine_attribute_2081, 0) : nullptr;
            if (attached && attached != self->mView)
                return 1;
        }
        self->mSet.insert(object);
        return 1;
    }
};

// Carries one walk's settings to the callback. It is initialized by position, so a change in field
// order has to be followed in pickGView3 and drawGView3.
struct RenderStream {
    int mMessage;
    DEGraphicDeviceToGL* mDevice;
    bool mPicking;
    std::vector<sDEObject*> mPickedObjects;
    int mPass;
    int mIgnoredStates;

    void walk(const ObjectSet& objects)
    {
        for (sDEObject* object : objects)
            process(this, object);
    }

    static int process(void* data, sDEObject* object);
};

int RenderStream::process(void* data, sDEObject* obj)
{
    auto* out = static_cast<RenderStream*>(data);
    if (!out || !obj)
        return 0;
    // The owner can keep an object out of the drawing by answering 0; other answers let it
    // through.
    if (sDEObject* owner = DEGetOwner(obj))
        if (DEProcessMessage(owner, ui::replay_construction_rendering_object_filter, obj) == 0)
            return 1;
    // 1404 is 1024 + 256 + 64 + 32 + 16 + 8 + 4, the state bits tested below and in the device.
    int s = DEGetObjectStateBits(obj, 1404);
    if (DEIsA(obj, id::text) > 0)
        if (sDEObject* target = getLabelTarget(obj); target && DEIsA(target, id::real) > 0)
            s |= DEGetObjectStateBits(target, 124);
    const int e = s & ~out->mIgnoredStates;
    // Bit 8 lets an object with bit 256 show while drawing, but not be picked. If the view ignores
    // bit 8, such an object is not drawn either.
    if ((e & 256) && (out->mPicking || !(e & 8)))
        return 1;
    if (out->mPicking) {
        if (e & 1024)
            return 1;
        // Named before the layer test: a name may stay without a hit.
        const auto name = static_cast<GLuint>(out->mPickedObjects.size());
        out->mPickedObjects.push_back(obj);
        glLoadName(name);
    }
    DEGraphicDeviceToGL& device = *out->mDevice;
    // Bit 16 is withheld from the device and passed to the object as mode 1 instead; in the
    // hidden-part pass mode 2 takes its place.
    device.state = e & ~16;
    // Starts from fresh attributes, so nothing set for the previous object carries over. The mode
    // must be in place before the object is asked for the rest.
    device.attributes = DEGraphicAttributes{};
    device.attributes.mode = out->mPass != 0 ? out->mPass : (e & 16) ? 1 : 0;
    DEProcessMessage(obj, id::get_graphic_attributes, &device.attributes);
    // In the hidden-part pass an object can opt out through its attribute flags, unless state bit
    // 8 is set.
    if (out->mPass == 2 && !(e & 8) && (device.attributes.flags & 1))
        return 1;
    if (UI_FAILS(device.nblayers > 0, "out->mDevice->nblayers>0"))
        return 1;
    // Objects without a layer, and those with state bit 32, go to the view's first layer and so
    // pass the layer test below.
    if ((e & 32) || device.attributes.layer == 0)
        device.attributes.layer = device.layers[0];
    if (std::find(device.layers, device.layers + device.nblayers, device.attributes.layer)
        == device.layers + device.nblayers)
        return 1;
    // Looked up at the first object that needs it and then kept in the device for the rest of the
    // view.
    if ((e & 64) && !device.padlockBitmap)
        if (sDEObject* top = DEGetTopOwner(obj))
            device.padlockBitmap = DEGetMemberByID(top, DEGetStringIndex(L"padlock_bitmap", 0));
    // Layers with an even number are drawn stippled. drawPadlock reads this setting to make its
    // bitmap fainter, so it has to be on before the object renders.
    if (!(device.attributes.layer & 1))
        glEnable(GL_POLYGON_STIPPLE);
    // A reference draws its target with the state and attributes of the reference itself; without
    // a target nothing is drawn.
    sDEObject* target = DEIsA(obj, id::reference) > 0 ? DEGetAttributeElement(obj, id::reference_target, 0) : obj;
    if (target)
        DEProcessMessage(target, out->mMessage, static_cast<DEGraphicDevice*>(&device));
    glDisable(GL_POLYGON_STIPPLE);
    return 1;
}

void setLight(GLenum light, sDEObject* view, const wchar_t* key, const DELightValues& defaults)
{
    DELightValues values = defaults;
    const int keyId = DEGetStringIndex(key, 0);
    if (sDEObject* member = keyId ? DEGetMemberByID(view, keyId) : nullptr) {
        // Read into a separate value, so a failing member leaves the defaults whole.
        DELightValues asked{};
        if (DEProcessMessage(member, ui::get_light_value, &asked) >= 0)
            values = asked;
    }
    // OpenGL transforms the position by the modelview matrix current at this call, so the light
    // belongs to whichever frame is loaded then.
    glLightfv(light, GL_POSITION, values.position);
    glLightfv(light, GL_DIFFUSE, values.diffuse);
    glLightfv(light, GL_AMBIENT, values.ambient);
    glLightfv(light, GL_SPECULAR, values.specular);
    glEnable(light);
}

constexpr DELightValues kFrontalLight = {{0, 0, 1, 0}, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.7f, 0.7f, 0.7f, 1}};
constexpr DELightValues kMainLight = {{0, 0, 1, 0}, {0, 0, 0, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}};

void loadModelMatrix(const DEGView3Info& info)
{
    // Multiplies onto the current matrix, which callers set to identity first. The figure is
    // turned by the model matrix before it is moved away from the eye.
    glTranslated(0, 0, -kEyeDistance);
    glMultMatrixd(info.modelMatrix);
}

bool pickGView3(const DEGView3Info& info, DEGLRenderView& rv, const ObjectSet& objects)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    loadModelMatrix(info);
    setPickVectorFromGLProjection(&rv);
    // A hit with one name takes four words: name count, two depths and the name. 256 hits fit the
    // stack buffer exactly and 257 need the heap; the product is taken in 64 bits so that a large
    // nMax cannot overflow.
    const std::int64_t words = 4 * static_cast<std::int64_t>(rv.pickVector->nMax);
    GLuint stackBuffer[kStackSelectWords];
    std::unique_ptr<GLuint[]> heapBuffer;
    GLuint* selectBuffer = stackBuffer;
    GLsizei size = static_cast<GLsizei>(kStackSelectWords);
    if (words > static_cast<std::int64_t>(kStackSelectWords)) {
        // A size beyond what GLsizei holds and a failed allocation both end as null and are caught
        // by the test below.
        heapBuffer.reset(words <= 0x7FFFFFFF ? new (std::nothrow) GLuint[static_cast<std::size_t>(words)] : nullptr);
        selectBuffer = heapBuffer.get();
        size = static_cast<GLsizei>(words);
    }
    if (UI_FAILS(selectBuffer != nullptr, "selectBuffer!=0"))
        return false;
    // The buffer has to be given before selection mode is entered; OpenGL refuses it afterwards.
    glSelectBuffer(size, selectBuffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    // glLoadName replaces the top of the name stack and fails on an empty one, so a placeholder
    // goes in first.
    glPushName(~0u);
    RenderStream stream{id::render, nullptr, true, {}, 0, 0};
    {
        DEGraphicDeviceToGL adapter(info.modelMatrix, info.clippingMatrix, info.surfaceClippingMatrix, rv.zoom,
                                    info.view.attrValues.nLayers, info.view.attrValues.layers, kSelection);
        if (UI_FAILS(adapter.isValid(), "adapter.isValid()")) {
            // Without this, later drawing would still be in selection mode and produce no pixels.
            glRenderMode(GL_RENDER);
            return false;
        }
        stream.mDevice = &adapter;
        stream.walk(objects);
    }
    // Leaving selection mode returns the number of hits, negative if the buffer overflowed; the
    // buffer may be read from here on.
    const int hits = glRenderMode(GL_RENDER);
    decodeSelectBuffer(stream.mPickedObjects.data(), static_cast<int>(stream.mPickedObjects.size()), hits,
                       selectBuffer, rv.pickVector);
    return true;
}

bool drawGView3(sDEObject* view, const DEGView3Info& info, DEGLRenderView& rv, const ObjectSet& objects)
{
    const DERGBA bg = info.view.attrValues.color;
    const GLfloat background[4] = {bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f};
    glClearColor(background[0], background[1], background[2], background[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonStipple(gStippleMask.data());
    glDisable(GL_DITHER);
    for (GLenum hint : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POLYGON_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                        GL_POINT_SMOOTH_HINT, GL_FOG_HINT})
        glHint(hint, GL_NICEST);
    const GLfloat modelAmbient[4] = {0.5f, 0.5f, 0.5f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Set under the identity, the frontal light stays fixed to the eye; the main light turns with
    // the figure.
    setLight(GL_LIGHT1, view, L"default_frontal_light", kFrontalLight);
    loadModelMatrix(info);
    setLight(GL_LIGHT0, view, L"default_main_light", kMainLight);

    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1};
    const GLfloat emission[4] = {0, 0, 0, 1};
    const GLfloat back[4] = {1, 1, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 70);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialfv(GL_BACK, GL_AMBIENT, back);
    glMaterialfv(GL_BACK, GL_DIFFUSE, back);
    // Makes the device's glColor4ub calls set the lit ambient and diffuse colour. The tracked
    // properties are chosen before tracking is enabled, so that no other property takes on the
    // current colour.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    glEnable(GL_FOG);
    // The fog starts at the plane of the figure's centre, 50 from the eye, and is complete at 100.
    // A point 25 behind the centre is (100 - 75) / 50 = half visible, the rest being background
    // colour.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 50);
    glFogf(GL_FOG_END, 100);
    glFogf(GL_FOG_DENSITY, 0.015f);
    glFogfv(GL_FOG_COLOR, background);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    // The device scales its markers and tubes, which would otherwise leave normals of the wrong
    // length and wrong brightness.
    glEnable(GL_NORMALIZE);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_BLEND);

    DEGraphicDeviceToGL adapter(info.modelMatrix, info.clippingMatrix, info.surfaceClippingMatrix, rv.zoom,
                                info.view.attrValues.nLayers, info.view.attrValues.layers, 0);
    if (UI_FAILS(adapter.isValid(), "adapter.isValid()"))
        return false;
    RenderStream stream{id::render, &adapter, false, {}, 0, 0};
    if (rv.flags & 32)
        stream.mIgnoredStates |= 8;
    if (rv.flags & 128) {
        stream.mIgnoredStates |= 64;
    } else {
        DEViewValues values{};
        // Preset to false, so a view that does not answer shows no padlocks.
        values.showLocked = false;
        DEProcessMessage(view, ui::get_view_values, &values);
        if (!values.showLocked)
            stream.mIgnoredStates |= 64;
    }
    if (rv.flags & 64)
        stream.mIgnoredStates |= 4 | 32;

    // Surfaces go first and fill the depth buffer, against which the next two passes sort curves
    // and points into hidden and visible parts.
    adapter.setRenderingMode(kNoPoints | kNoCurves | kNoTexts);
    stream.mPass = 0;
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes surfaces back by the smallest depth step, so that curves and points lying on them
    // pass the depth test.
    glPolygonOffset(0, 1);
    stream.walk(objects);

    // What lies behind the surfaces shows faded.
    glDepthFunc(GL_GREATER);
    // Hidden parts must not write depth, or they would overwrite the surfaces' depths that the
    // last pass compares with.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    // Blending both the near and the far side of a tube would darken it twice, so the back faces
    // are left out.
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    adapter.setRenderingMode(kNoSurfaces | kHiddenPart);
    stream.mPass = 2;
    glDisable(GL_POLYGON_OFFSET_FILL);
    stream.walk(objects);

    // Puts back ordinary depth testing for the visible parts, which are drawn opaque over the
    // faded ones.
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    adapter.setRenderingMode(kNoSurfaces);
    stream.mPass = 0;
    stream.walk(objects);

    // The frames and grids drawn later switch off lighting and depth test themselves but not the
    // fog.
    glDisable(GL_FOG);
    return true;
}

} // namespace

bool renderGView3(sDEObject* view, DEGLRenderView* rv)
{
    if (UI_FAILS(rv != nullptr && view != nullptr, "rv != 0 && view != 0"))
        return false;
    sDEObject* doc = DEGetOwner(view);
    if (UI_FAILS(doc != nullptr, "doc != 0"))
        return false;
    DEGView3Info info{};
    const int status = DEProcessMessage(view, ui::get_gview3_info, &info);
    // A negative status is reported as a failure; zero just ends the rendering with false.
    if (UI_FAILS(status >= 0, "status >= 0") || status == 0)
        return false;
    glMatrixMode(GL_PROJECTION);
    glMultMatrixd(info.lensMatrix);
    // Undoes the shift of loadModelMatrix, so the lens sees the figure around the origin again.
    glTranslated(0, 0, kEyeDistance);

    DEObjectStreamToSetGLSortedByID collected{{}, view};
    sDEObjectStream stream{&DEObjectStreamToSetGLSortedByID::process, &collected};
    DEGetMembersMatchingClass(doc, 0, &stream);

    if (rv->pickVector)
        return pickGView3(info, *rv, collected.mSet);
    return drawGView3(view, info, *rv, collected.mSet);
}

namespace {

// The corners carried through the inverse of m (n x n), or false for a singular matrix.
template <int N>
bool invertCorners(const double* m, const double (*corners)[N], int count, double (*out)[N])
{
    // Factored once and solved for each corner. A singular matrix leaves out unwritten, and the
    // callers then draw nothing.
    const glmath::Factored<N> factored(m, 30);
    if (factored.isSingular())
        return false;
    for (int i = 0; i < count; ++i) {
        const auto x = factored.solve(corners[i]);
        for (int k = 0; k < N; ++k)
            out[i][k] = x[static_cast<std::size_t>(k)];
    }
    return true;
}

} // namespace

// m carries the clipped region onto the square from -1 to 1, so the square's corners taken back
// through m give its outline, drawn in the current colour.
void glRenderClippingBox2(const double* m)
{
    constexpr double corners[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    double images[4][3];
    if (!invertCorners<3>(m, corners, 4, images))
        return;
    // glVertex2dv reads just x and y, so the weight has to be divided out here; a corner of weight
    // 0 is left undivided.
    for (auto& p : images)
        if (!glmath::isZero(p[2], 30)) {
            p[0] /= p[2];
            p[1] /= p[2];
        }
    glBegin(GL_LINE_LOOP);
    for (const auto& p : images)
        glVertex2dv(p);
    glEnd();
}

void glRenderClippingBox3(const double* m)
{
    // The first four corners are the face z = -1, the last four the face z = 1 in the same order,
    // so corner i and corner i + 4 share an edge.
    constexpr double corners[8][4] = {{-1, -1, -1, 1}, {1, -1, -1, 1}, {1, 1, -1, 1}, {-1, 1, -1, 1},
                                      {-1, -1, 1, 1},  {1, -1, 1, 1},  {1, 1, 1, 1},  {-1, 1, 1, 1}};
    double images[8][4];
    if (!invertCorners<4>(m, corners, 8, images))
        return;
    // Two loops of four edges and the four lines below make the twelve edges of the box. The
    // weights are passed on, and OpenGL does the division.
    for (int face = 0; face < 2; ++face) {
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 4; ++i)
            glVertex4dv(images[4 * face + i]);
        glEnd();
    }
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        glVertex4dv(images[i]);
        glVertex4dv(images[i + 4]);
    }
    glEnd();
}

} // namespace de
