/*
 * Feeds what the browser streams to an instance into the edition's document widget. An instance
 * gathers the bytes in write and hands the text over once, when all of it has arrived: write sees
 * the end itself when the stream's length is known, otherwise streamDestroyed does. A file the
 * browser saved goes to the widget by name instead.
 */
#include "plugin/tivra3-np-plugin.h"

#include "plugin/qnp-stream.h"

#include "de/de-document-bounds.h"

#include <QDebug>

namespace tivra::plugin {

QNPlugin* QNPlugin::create()
{
    return new Tivra3NPPlugin;
}

Tivra3NPPlugin::Tivra3NPPlugin()
{
    Tivra3Instance::setEdition(kEdition.edition);
    Tivra3Instance::setClassRegistration(kEdition.registerClasses);
}

QNPInstance* Tivra3NPPlugin::newInstance()
{
    return new Tivra3NPInstance;
}

const char* Tivra3NPPlugin::getMIMEDescription() const
{
    return kEdition.mimeDescription;
}

const char* Tivra3NPPlugin::getPluginNameString() const
{
    return kEdition.name;
}

const char* Tivra3NPPlugin::getPluginDescriptionString() const
{
    return kEdition.description;
}

QNPWidget* Tivra3NPInstance::newWindow()
{
    return kEdition.newDocumentWidget();
}

int Tivra3NPInstance::write(QNPStream* stream, int offset, int length, void* buffer)
{
    // Offset 0 marks a new document, so one instance can load several streams in turn.
    if (offset == 0) {
        collected.clear();
        overflowed = false;
        loaded = false;
    }
    if (length <= 0 || !buffer)
        return length > 0 ? length : 0;
    if (overflowed || std::size_t(collected.size()) + std::size_t(length) > de::maxDocumentBytes) {
        // Kept no further: a text past the bound is refused whole, so the rest is not worth holding.
        overflowed = true;
        collected.clear();
        return length;
    }
    collected.append(static_cast<const char*>(buffer), length);
    // With an end of 1000, the chunk at offset 600 with length 400 completes the text.
    if (stream->complete() || (stream->end() != 0 && std::uint32_t(offset) + std::uint32_t(length) == stream->end()))
        load();
    return length;
}

// A stream whose length the browser did not tell is complete only once the browser ends it well.
void Tivra3NPInstance::streamDestroyed(QNPStream* stream)
{
    if (stream->complete() && stream->okay() && stream->end() == 0)
        load();
}

void Tivra3NPInstance::load()
{
    auto* document = static_cast<DocumentWidget*>(widget());
    if (loaded || overflowed || !document)
        return;
    // Set before the text is handed over, so a second sign of completion loads nothing.
    loaded = true;
    // Decoded only as a whole, since a chunk may end in the middle of a UTF-8 character.
    const QString text = QString::fromUtf8(collected);
    collected.clear();
    document->setData(text);
}

void Tivra3NPInstance::streamAsFile(QNPStream*, const char* fileName)
{
    qDebug() << "streamAsFile::write" << fileName;
    if (auto* document = static_cast<DocumentWidget*>(widget()); document && fileName)
        document->loadStreamFile(QString::fromLocal8Bit(fileName));
}

void Tivra3NPInstance::print(QPainter*) {}

} // namespace tivra::plugin
