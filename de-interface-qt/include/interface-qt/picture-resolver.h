// Serves the pictures and files that widgets and rich texts name: per application object, from
// the names already served, from the application's bitmap members (a member whose id is the
// name), then from its etc folder, "<name>.png" before "<name>". Names come from document texts,
// so a name that could leave the etc folder ("/" or "..") is refused.
#ifndef KX3DE_INTERFACE_QT_PICTURE_RESOLVER_H
#define KX3DE_INTERFACE_QT_PICTURE_RESOLVER_H

#include "de/de.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <map>

namespace deqt {

class PictureResolver {
public:
    // One resolver per application object, asked in the order of installation; installing again
    // for the same application replaces its resolver.
    static void installAppMimeSourceFactory(sDEObject* application);
    static void removeAppMimeSourceFactory(sDEObject* application);
    // The first answer of the installed resolvers; invalid when none answers.
    static QVariant find(const QString& name);

    explicit PictureResolver(sDEObject* application);

    // A QImage for a picture, the file's bytes for a file that is no picture, invalid for none.
    QVariant data(const QString& name);
    // Puts source under the name, in place of what was served for it before.
    void setData(const QString& name, const QVariant& source);

private:
    QVariant fromFolder(const QString& name) const;

    sDEObject* mApplication;
    // The etc folder; empty when the application named no directory.
    QString mFolder;
    std::map<QString, QImage> mImageCache;
    std::map<QString, QVariant> mData;
};

// The picture of the name from the installed resolvers; a null pixmap when none answers.
QPixmap resolvePixmap(const QString& name);

} // namespace deqt

#endif
