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

} // namespace deqt

#endif
