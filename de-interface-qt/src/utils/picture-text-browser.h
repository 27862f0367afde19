// A rich-text view whose pictures are the application's: <img src="name"> is served by the
// installed picture resolvers, and by nothing else (the toolkit would otherwise read files named
// by the text).
#ifndef KX3DE_INTERFACE_QT_PICTURE_TEXT_BROWSER_H
#define KX3DE_INTERFACE_QT_PICTURE_TEXT_BROWSER_H

#include <QTextBrowser>

namespace deqt {

class PictureTextBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit PictureTextBrowser(QWidget* parent);
    ~PictureTextBrowser() override;

    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace deqt

#endif
