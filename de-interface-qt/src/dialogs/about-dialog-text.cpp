/*
 * Shows rich text that measures itself for the surrounding layout and reports links instead of
 * following them. The size hints and heightForWidth all go through sizeForWidth, which lays the
 * document out on trial and puts its settings back. For a link, mouseReleaseEvent notes the
 * address as written, and the anchorClicked handler passes it on as linkClicked.
 */
#include "dialogs/about-dialog-text.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QTextDocument>

#include <cmath>

namespace deqt {

namespace {

constexpr int kUnwrappedWidth = 32767;
constexpr int kExtraHeight = 20;

} // namespace

AboutDialogText::AboutDialogText(QWidget* parent, const QString& name)
    : PictureTextBrowser(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    QPalette paper = palette();
    paper.setBrush(QPalette::Base, parent->palette().brush(QPalette::Window));
    setPalette(paper);
    setViewportMargins(0, 0, 0, 0);
    document()->setDocumentMargin(0);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFont(parent->font());
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Without a noted address, as when a link is activated by keyboard, the toolkit's URL is told
    // instead. The note is cleared before the signal goes out.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QString written = mReleasedOn.isEmpty() ? link.toString() : mReleasedOn;
        mReleasedOn.clear();
        emit linkClicked(written);
    });
}

AboutDialogText::~AboutDialogText() = default;

QSize AboutDialogText::sizeForWidth(int width) const
{
    QTextDocument* text = document();
    if (!text)
        return {0, 0};
    const qreal formerWidth = text->textWidth();
    const QTextOption formerOption = text->defaultTextOption();
    // Laid out without breaking words, the text is never narrower than its longest word.
    QTextOption words = formerOption;
    words.setWrapMode(QTextOption::WordWrap);
    text->setDefaultTextOption(words);
    text->setTextWidth(width);
    const QSize size(int(std::ceil(text->idealWidth())), int(std::ceil(text->size().height())) + kExtraHeight);
    // The displayed text uses this same document, so the former wrapping and width must return
    // after measuring.
    text->setDefaultTextOption(formerOption);
    text->setTextWidth(formerWidth);
    return size;
}

QSize AboutDialogText::minimumSizeHint() const
{
    const QSizePolicy policy = sizePolicy();
    // Width 0 breaks at every chance, which leaves the longest word. The height is taken at a
    // width where hardly any line wraps; -1 means no minimum in that direction.
    const int width = policy.horizontalPolicy() == QSizePolicy::Ignored ? -1 : sizeForWidth(0).width();
    const int height = policy.verticalPolicy() == QSizePolicy::Ignored ? -1 : sizeForWidth(kUnwrappedWidth).height();
    return {width, height};
}

QSize AboutDialogText::sizeHint() const
{
    return minimumSizeHint();
}

int AboutDialogText::heightForWidth(int width) const
{
    return sizeForWidth(width).height();
}

void AboutDialogText::doSetSource(const QUrl&, QTextDocument::ResourceType)
{
}

void AboutDialogText::mousePressEvent(QMouseEvent* event)
{
    // Told before the base class handles the press, so a listener may already have replaced the
    // text by then.
    emit clicked(event->position().toPoint());
    PictureTextBrowser::mousePressEvent(event);
}

void AboutDialogText::mouseReleaseEvent(QMouseEvent* event)
{
    // Must be read before the base class runs, since that emits anchorClicked from within.
    // Clearing afterwards keeps a later activation from reusing it.
    mReleasedOn = anchorAt(event->position().toPoint());
    PictureTextBrowser::mouseReleaseEvent(event);
    mReleasedOn.clear();
}

} // namespace deqt
