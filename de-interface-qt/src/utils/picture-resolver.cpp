/*
 * Turns a picture's name into an image, or into raw bytes when they do not decode as one. Each
 * installed application has one resolver in a shared list, which find asks in order of
 * installation, taking the first valid answer. A resolver tries its image cache, then the
 * application's bitmap member, then a source given to setData, then the files of its folder.
 * Decoded images are cached by name, so a change of source has to drop the cached one.
 */
#include "interface-qt/picture-resolver.h"

#include "ids/ids.h"
#include "interface-qt/pictures.h"
#include "utils/text.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace deqt {

namespace {

struct Installed {
    sDEObject* application;
    std::unique_ptr<PictureResolver> resolver;
};

std::vector<Installed>& installed()
{
    // Built on first use, so the list does not depend on the order in which other static objects
    // are set up.
    static std::vector<Installed> resolvers;
    return resolvers;
}

bool isSafeName(const QString& name)
{
    // Checked before every lookup, so a name such as "a/b" gets no answer even if setData stored
    // something for it.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1String(".."));
}

} // namespace

void PictureResolver::installAppMimeSourceFactory(sDEObject* application)
{
    // A resolver left behind for the same application would go on reading its members after the
    // application is gone.
    removeAppMimeSourceFactory(application);
    installed().push_back({application, std::make_unique<PictureResolver>(application)});
}

void PictureResolver::removeAppMimeSourceFactory(sDEObject* application)
{
    // Erasing the entry also destroys its resolver, which the list owns.
    std::erase_if(installed(), [application](const Installed& i) { return i.application == application; });
}

QVariant PictureResolver::find(const QString& name)
{
    for (const Installed& i : installed())
        if (QVariant found = i.resolver->data(name); found.isValid())
            return found;
    return {};
}

PictureResolver::PictureResolver(sDEObject* application)
    : mApplication(application)
{
    QString directory;
    DEOutStreamToQString adapter(directory);
    sDEOutStream stream = adapter.stream();
    // Without an answer of 1 the folder stays empty, and fromFolder then opens nothing.
    if (DEProcessMessage(application, id::get_application_dir, &stream) == 1)
        mFolder = directory + QStringLiteral("/etc");
}

QVariant PictureResolver::fromFolder(const QString& name) const
{
    if (mFolder.isEmpty())
        return {};
    QFile file(mFolder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An empty file still gives a valid QVariant, so data stops its search there.
    return file.readAll();
}

QVariant PictureResolver::data(const QString& name)
{
    if (!isSafeName(name))
        return {};
    if (auto cached = mImageCache.find(name); cached != mImageCache.end())
        return cached->second;

    std::wstring key;
    setTo(key, name);
    const int id = DEGetStringIndex(key.c_str(), 0);
    // Id 0 means that the name is not a registered key; the search then goes on with the stored
    // source and the files.
    sDEObject* bitmap = id != 0 && mApplication ? DEGetMemberByID(mApplication, id) : nullptr;
    if (bitmap && DEIsA(bitmap, DE_C_BITMAP) > 0) {
        QImage image = convertDEBitmapToImage(bitmap);
        mImageCache[name] = image;
        return image;
    }

    // What was set for the name answers before the files.
    QVariant source;
    if (auto found = mData.find(name); found != mData.end())
        source = found->second;
    // The name with ".png" added goes first: "open" tries "open.png" and then "open".
    if (!source.isValid())
        source = fromFolder(name + QStringLiteral(".png"));
    if (!source.isValid())
        source = fromFolder(name);
    if (!source.isValid())
        return {};
    if (source.typeId() == QMetaType::QImage) {
        mImageCache[name] = source.value<QImage>();
        return source;
    }
    // A file that is no picture is served as it is and read again next time.
    QImage image;
    if (image.loadFromData(source.toByteArray())) {
        mImageCache[name] = image;
        return image;
    }
    return source;
}

void PictureResolver::setData(const QString& name, const QVariant& source)
{
    // The old image would otherwise go on answering, as data looks in the cache first. A bitmap
    // member of the same name still comes before the new source.
    mImageCache.erase(name);
    mData[name] = source;
}

QPixmap resolvePixmap(const QString& name)
{
    const QVariant found = PictureResolver::find(name);
    if (found.typeId() != QMetaType::QImage)
        return {};
    // A null QImage makes a valid QVariant, so find can return one; it becomes an empty pixmap
    // here.
    const QImage image = found.value<QImage>();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace deqt
