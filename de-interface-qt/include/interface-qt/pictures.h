// Engine bitmaps and colours as Qt pictures, and the mouse cursors the engine asks for by kind.
// Icons and cursors are cached for the life of the library, by bitmap id and by cursor kind, and
// dropped only by clearResourceCache: a bitmap object that changes keeps its old icon until then.
#ifndef KX3DE_INTERFACE_QT_PICTURES_H
#define KX3DE_INTERFACE_QT_PICTURES_H

#include "de/de.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace deqt {

// A null image for a null object or a bitmap that gives no pixels.
QImage convertDEBitmapToImage(sDEObject* bitmap);
QPixmap convertDEBitmapToPixmap(sDEObject* bitmap);
// A gray-framed swatch of the colour; a null colour gives a red cross-hatch on light gray.
QPixmap makePixmapFromColor(sDEObject* color, int width, int height);
// The icon of a bitmap, with the overlay drawn over it when given. Cached by the bitmap's id
// alone (the overlay of the first request stays); a bitmap without an id is never cached.
QIcon getIcon(sDEObject* bitmap, sDEObject* overlay);
void clearResourceCache();

// The cursor of a DECursorTypes kind, given as the int an input event carries (any other value
// gives the arrow); the owner's members hold the pictures of the colour cursors and are read when
// the kind's cursor is first made.
QCursor getCursor(int type, sDEObject* owner);

} // namespace deqt

#endif
