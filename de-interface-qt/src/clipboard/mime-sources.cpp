/*
 * Packs clipboard and drag data as Qt MIME objects and reads rich or plain text back out of them.
 * Each class answers formats(), hasFormat() and retrieveData() from its own storage, and the three
 * must agree, since Qt asks for data by the formats it was told of. QMimeSourceList passes these
 * questions on to its members, in the order they were appended.
 */
#include "clipboard/mime-sources.h"

#include <QVariant>

#include <algorithm>

namespace deqt {

namespace {

constexpr char kPlainTextFormat[] = "text/plain";

// A format's bytes up to the first NUL, or all of them.
QByteArray untilNul(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

} // namespace

QMimeSourceList::~QMimeSourceList()
{
    for (QMimeData* member : mMembers)
        delete member;
}

void QMimeSourceList::append(QMimeData* member)
{
    // A null member is dropped here, so the loops over the members need no check.
    if (member)
        mMembers.push_back(member);
}

QStringList QMimeSourceList::formats() const
{
    // A format that two members offer is listed twice; retrieveData() still answers it from the
    // earlier member.
    QStringList all;
    for (const QMimeData* member : mMembers)
        all += member->formats();
    return all;
}

bool QMimeSourceList::hasFormat(const QString& format) const
{
    return std::any_of(mMembers.begin(), mMembers.end(), [&](const QMimeData* m) { return m->hasFormat(format); });
}

QVariant QMimeSourceList::retrieveData(const QString& format, QMetaType) const
{
    // The requested type is ignored: the answer is the member's raw bytes, and an empty array when
    // no member has the format.
    for (const QMimeData* member : mMembers)
        if (member->hasFormat(format))
            return member->data(format);
    return QByteArray();
}

void RichTextDrag::setPlainText(const QString& text)
{
    QString plain = text;
    // Each replacement is one character for one, so the text keeps its length and only the copy is
    // changed.
    for (QChar& c : plain) {
        switch (c.unicode()) {
        case 0x2028:
            c = QLatin1Char('\n');
            break;
        case 0x00A0:
            c = QLatin1Char(' ');
            break;
        case 0x25CF:
        case 0x25B6:
            c = QLatin1Char('-');
            break;
        default:
            break;
        }
    }
    setText(plain);
}

QStringList RichTextDrag::formats() const
{
    QStringList all = QMimeData::formats();
    all.append(QLatin1String(kRichTextFormat));
    return all;
}

bool RichTextDrag::hasFormat(const QString& format) const
{
    return format == QLatin1String(kRichTextFormat) || QMimeData::hasFormat(format);
}

QVariant RichTextDrag::retrieveData(const QString& format, QMetaType type) const
{
    if (format != QLatin1String(kRichTextFormat))
        return QMimeData::retrieveData(format, type);
    QByteArray bytes = mRichText.toUtf8();
    // The closing NUL counts as part of the data, so three ASCII letters give four bytes. decode()
    // cuts it off again, and also accepts bytes that come without one, as from HTMLMimeSource.
    bytes.append('\0');
    return bytes;
}

bool RichTextDrag::canDecode(const QMimeData* source)
{
    return source && (source->hasFormat(QLatin1String(kRichTextFormat)) || source->hasText());
}

// On false the caller's text is left untouched. The rich format is not replaced by plain text when
// the source lacks it, so a caller that wants either has to ask twice.
bool RichTextDrag::decode(const QMimeData* source, QString& text, const QString& mimeType)
{
    if (!source)
        return false;
    if (mimeType == QLatin1String(kRichTextFormat)) {
        if (!source->hasFormat(mimeType))
            return false;
        text = QString::fromUtf8(untilNul(source->data(mimeType)));
        return true;
    }
    if (!source->hasFormat(QLatin1String(kPlainTextFormat)) && !source->hasText())
        return false;
    text = source->text();
    return true;
}

QStringList HTMLMimeSource::formats() const
{
    return {QLatin1String(kRichTextFormat)};
}

bool HTMLMimeSource::hasFormat(const QString& format) const
{
    return format == QLatin1String(kRichTextFormat);
}

QVariant HTMLMimeSource::retrieveData(const QString& format, QMetaType) const
{
    // UTF-8, not Latin-1: a history in any other script would otherwise turn into question marks.
    return format == QLatin1String(kRichTextFormat) ? mHtml.toUtf8() : QByteArray();
}

} // namespace deqt
