// A text handle: one live text's stored markup, the document that shows it, whether that
// document shows the markup with current live values, an attached in-place editor, and the owner
// whose objects the live values are asked of. A handle is valid while its magic word holds
// kMagic: set last when it is made, cleared first when it goes. Live values are asked again only
// after the text is invalidated.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_TEXT_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_TEXT_H

#include "de/de.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// The engine knows a handle only by this name.
struct sTKHandle {};

namespace deqt {

class RichText;
class TKEditor;

class Text : public sTKHandle {
public:
    static constexpr std::uint32_t kMagic = 0xcae3eca5u;

    explicit Text(sDEObject* owner);
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // The text behind a handle, or null for a null handle or one whose magic word is wrong.
    static Text* valid(sTKHandle* handle);
    // Markup whose kxid anchors are turned back into live-object elements.
    static QString makeTextString(const QString& markup);
    // The markup with live values in place: the render form (counter given) numbers every
    // anchor, the edit form (forEdit) makes each live object one anchor numbered from counter,
    // the plain form (no counter) has no anchors. None when an element is malformed.
    std::optional<QString> makeRenderString(const QString& markup, int* counter, bool forEdit) const;
    // Rebuilds the document when it is not up to date.
    void update();
    // Shows the attached editor's cursor and selection in the document.
    void updateCursor();
    QString sourceText() const;
    // Stores markup; the document is out of date when it changed.
    void setSource(const QString& markup);

    std::uint32_t magic = 0;
    std::wstring source;
    RichText* richText;
    int uptodate = 0;
    TKEditor* editor = nullptr;
    // The editor was attached by its owner for good (TKIAttachEditor): ending an edit detaches it
    // and leaves the widget to its owner.
    bool editorKept = false;
    sDEObject* owner;
};

// Writes text to the out-stream in one call of its put-string callback.
void putText(sDEOutStream* out, const QString& text);
// Wide text as a QString (empty for null) and back.
QString toQString(const wchar_t* text);
std::wstring toWide(const QString& text);

} // namespace deqt

#endif
