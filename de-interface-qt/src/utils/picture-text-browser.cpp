#include "utils/picture-text-browser.h"

#include "interface-qt/picture-resolver.h"

namespace deqt {

PictureTextBrowser::PictureTextBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
}

PictureTextBrowser::~PictureTextBrowser() = default;

QVariant PictureTextBrowser::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    // The name as the text wrote it: a picture's key, or a file of the etc folder.
    return PictureResolver::find(name.toString());
}

} // namespace deqt
