// Until the message boxes are built, a question is answered without being shown: every box ends
// as if cancelled, so that a "save changes" question keeps the document open and nothing is lost
// behind the user's back.
#include "ids/ids.h"
#include "registration/registration.h"
#include "utils/failure.h"

namespace deqt {

namespace {

DEMessageProc baseProc = nullptr;

constexpr unsigned kCancel = 8;
constexpr int kSaveChangesQuestion = 5;

int proc(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::run_modal_dialog: {
        auto* box = static_cast<DEMessageBoxData*>(data);
        if (DQ_FAILS(box != nullptr, "box != 0"))
            return -1;
        box->result = kCancel;
        return box->kind == kSaveChangesQuestion ? 0 : 1;
    }
    case de::id::create_rep:
        // The creation data is the requesting window's engine object, not a widget of this box.
        return baseProc(object, messageId, nullptr);
    default:
        return baseProc(object, messageId, data);
    }
}

} // namespace

bool registerMessageBoxDialogClass()
{
    baseProc = DEGetClassMessageProc(id::window);
    if (DQ_FAILS(baseProc != nullptr, "baseProc != 0"))
        return false;
    return DERegisterClass(id::message_box_dialog, id::window, 0, proc) > 0;
}

} // namespace deqt
