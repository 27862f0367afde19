// The rich text of the about box and of the HTML message box: borderless, on the dialog's own
// background, sized to its text, and never navigating by itself. A link the user activates is
// told as written in the text; a press into the text is told too.
#ifndef KX3DE_INTERFACE_QT_ABOUT_DIALOG_TEXT_H
#define KX3DE_INTERFACE_QT_ABOUT_DIALOG_TEXT_H

#include "utils/picture-text-browser.h"

namespace deqt {

class AboutDialogText : public PictureTextBrowser {
    Q_OBJECT

public:
    // The text takes its look from parent, which must be given.
    AboutDialogText(QWidget* parent, const QString& name);
    ~AboutDialogText() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The text's used width and its height (and a little room) when laid out at width, never
    // narrower than its longest word.
    QSize sizeForWidth(int width) const;

signals:
    void linkClicked(const QString& link);
    void clicked(const QPoint& position);

protected:
    // A link never replaces the text.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The link under the pointer when the button went up; the toolkit's URL may be rewritten.
    QString mReleasedOn;
};

} // namespace deqt

#endif
