// Our own translation of the tag format into a QTextDocument and back; Qt's HTML reader is never
// used, since it drops the system's tags, marks an anchor's first character only, reads images
// from disk and takes quadratic time over nesting. Reading keeps the text of every tag it does
// not know, drops images and links (nothing names a file or address), nests at most
// kMaxNesting elements (deeper tags are ignored, their text kept) and puts an anchor's name on
// every character of its run. Each character and block also keeps the tags it was read under,
// so that writing gives back the markup it came from.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_RICH_TEXT_READER_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_RICH_TEXT_READER_H

#include <QString>
#include <QStringList>

#include <functional>

class QTextCharFormat;
class QTextDocument;

namespace deqt {

class KX3StyleSheet;

inline constexpr int kMaxNesting = 256;

// Replaces the document's content by the markup, styled by the style sheet over the document's
// default font.
void readRichText(const QString& markup, QTextDocument& document, const KX3StyleSheet& styles);
// The document as markup: the tags its text was read under, anchors with their names, line
// breaks, and the text escaped.
QString writeRichText(const QTextDocument& document);

// Formatting chosen in an editor is kept as the tags a writer writes back: the inline tags over a
// character, and the attributes of the innermost block element of a paragraph.
QStringList inlineTags(const QTextCharFormat& format);
void setInlineTags(QTextCharFormat& format, const QStringList& tags);
// Changes the character formats from start to end, piece by piece.
void rewriteCharFormats(QTextDocument& document, int start, int end, const std::function<void(QTextCharFormat&)>& change);
// Aligns the paragraphs from start to end, with align=value on each one's innermost element (a new
// "p" for a paragraph outside any).
void alignParagraphs(QTextDocument& document, int start, int end, Qt::Alignment alignment, const QString& value);

} // namespace deqt

#endif
