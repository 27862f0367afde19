// The toolkit forms of the engine's clipboard data. A list offers its members' formats member
// after member and answers a format from the first member that has it. A rich-text source offers
// its plain text first and then the HTML; an HTML source offers only the HTML.
#ifndef KX3DE_INTERFACE_QT_MIME_SOURCES_H
#define KX3DE_INTERFACE_QT_MIME_SOURCES_H

#include <QMimeData>
#include <QString>
#include <QStringList>

#include <vector>

namespace deqt {

inline constexpr char kRichTextFormat[] = "application/x-qrichtext";

class QMimeSourceList : public QMimeData {
public:
    QMimeSourceList() = default;
    ~QMimeSourceList() override;

    // The list owns what it is given.
    void append(QMimeData* member);
    bool isEmpty() const { return mMembers.empty(); }

    QStringList formats() const override;
    bool hasFormat(const QString& format) const override;

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    std::vector<QMimeData*> mMembers;
};

class RichTextDrag : public QMimeData {
public:
    // Line separators become new lines, no-break spaces spaces, and the bullets hyphens, so that
    // the plain form pastes as the text reads.
    void setPlainText(const QString& text);
    void setRichText(const QString& html) { mRichText = html; }
    const QString& richText() const { return mRichText; }

    QStringList formats() const override;
    bool hasFormat(const QString& format) const override;

    static bool canDecode(const QMimeData* source);
    // The rich format's text up to its first NUL, or for any other (or no) subtype the plain text.
    static bool decode(const QMimeData* source, QString& text, const QString& mimeType);

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    QString mRichText;
};

class HTMLMimeSource : public QMimeData {
public:
    void setHtmlText(const QString& html) { mHtml = html; }

    QStringList formats() const override;
    bool hasFormat(const QString& format) const override;

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    QString mHtml;
};

} // namespace deqt

#endif
