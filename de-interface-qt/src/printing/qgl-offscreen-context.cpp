/*
 * Builds a surface, a context and a framebuffer object in one factory call and hands them out only
 * when all three are usable. The caller owns the returned object, and nothing is left current
 * after a successful creation, so each use is bracketed by makeCurrent and doneCurrent. The format
 * is shared by surface and context, because a context can only be made current on a surface with a
 * compatible format.
 */
#include "printing/qgl-offscreen-context.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

namespace deqt {

namespace {

QSurfaceFormat offscreenFormat()
{
    // The renderer's immediate mode, display lists and selection buffer need a compatibility
    // context, as on screen.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::SingleBuffer);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    return format;
}

} // namespace

QGLOffscreenContext::QGLOffscreenContext() = default;

QGLOffscreenContext::~QGLOffscreenContext()
{
    // The members are declared context, surface, buffer and are destroyed in reverse, so the
    // context goes last in every case.
    if (mBuffer && mContext && mContext->makeCurrent(mSurface.get())) {
        // The buffer's objects belong to the context: they go while it is current.
        mBuffer.reset();
        mContext->doneCurrent();
    }
}

QGLOffscreenContext* QGLOffscreenContext::createOffscreenContext(int width, int height, QWidget*)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<QGLOffscreenContext> offscreen(new QGLOffscreenContext);
    const QSurfaceFormat format = offscreenFormat();
    offscreen->mSurface = std::make_unique<QOffscreenSurface>();
    offscreen->mSurface->setFormat(format);
    offscreen->mSurface->create();
    offscreen->mContext = std::make_unique<QOpenGLContext>();
    offscreen->mContext->setFormat(format);
    // The tests run in this order because makeCurrent needs both a valid surface and a created
    // context.
    if (!offscreen->mSurface->isValid() || !offscreen->mContext->create()
        || !offscreen->mContext->makeCurrent(offscreen->mSurface.get()))
        return nullptr;
    QOpenGLFramebufferObjectFormat bufferFormat;
    bufferFormat.setAttachment(QOpenGLFramebufferObject::Depth);
    offscreen->mBuffer = std::make_unique<QOpenGLFramebufferObject>(width, height, bufferFormat);
    const bool valid = offscreen->mBuffer->isValid();
    // An incomplete buffer is dropped here, while its context is still current, and not later with
    // the other members.
    if (!valid)
        offscreen->mBuffer.reset();
    offscreen->mContext->doneCurrent();
    return valid ? offscreen.release() : nullptr;
}

bool QGLOffscreenContext::makeCurrent()
{
    if (!mContext || !mBuffer || !mContext->makeCurrent(mSurface.get()))
        return false;
    // Binding acts on the current context, so it can only follow a successful makeCurrent.
    return mBuffer->bind();
}

void QGLOffscreenContext::doneCurrent()
{
    if (!mContext)
        return;
    // The buffer is unbound only in its own context; with another one current, that context's
    // binding is left alone.
    if (mBuffer && QOpenGLContext::currentContext() == mContext.get())
        mBuffer->release();
    mContext->doneCurrent();
}

int QGLOffscreenContext::width() const
{
    return mBuffer ? mBuffer->width() : -1;
}

int QGLOffscreenContext::height() const
{
    return mBuffer ? mBuffer->height() : -1;
}

} // namespace deqt
