// An OpenGL context that draws into a framebuffer object instead of a window: printing, print
// previews and pictures of the document render their tiles here. Making it current binds the
// buffer, so that every draw and read of the engine's print object goes to it. It shares nothing
// with the windows' contexts: the document keeps its rendering data per context.
#ifndef KX3DE_INTERFACE_QT_QGL_OFFSCREEN_CONTEXT_H
#define KX3DE_INTERFACE_QT_QGL_OFFSCREEN_CONTEXT_H

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QWidget;

namespace deqt {

class QGLOffscreenContext {
public:
    // A context without buffer, which cannot be made current.
    QGLOffscreenContext();
    ~QGLOffscreenContext();

    // A context of width × height pixels, or null when none can be made (a size of 0 or less
    // included). The share widget is not used.
    static QGLOffscreenContext* createOffscreenContext(int width, int height, QWidget* shareWidget);

    bool makeCurrent();
    void doneCurrent();
    // The buffer's size; -1 without a buffer.
    int width() const;
    int height() const;
    QOpenGLContext* context() const { return mContext.get(); }

private:
    std::unique_ptr<QOpenGLContext> mContext;
    std::unique_ptr<QOffscreenSurface> mSurface;
    std::unique_ptr<QOpenGLFramebufferObject> mBuffer;
};

} // namespace deqt

#endif
