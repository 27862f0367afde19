#include "text-kernel/rich-text.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "text-kernel/tk-editor.h"

namespace deqt {

// No editor widget exists yet: nothing is ever editable in place.
int TKIEditText(sTKHandle* handle, sDEObject*, int, const DEFontInfo*, unsigned char*)
{
    return Text::valid(handle) ? 0 : -1;
}

int TKIEditLabel(sTKHandle* handle, sDEObject*, int, int, int)
{
    return Text::valid(handle) ? 0 : -1;
}

// Ends an edit without keeping anything: the editor goes and the text shows its stored markup
// again at the next drawing.
int TKIEndEdit(sTKHandle* handle, bool)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    if (!text->editor)
        return 0;
    delete text->editor;
    text->editor = nullptr;
    text->richText->editCursor = QTextCursor();
    text->richText->selection = QTextCursor();
    TKIInvalidateText(handle);
    return 0;
}

} // namespace deqt
