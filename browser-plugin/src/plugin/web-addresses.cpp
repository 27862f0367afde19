/*
 * Parses the trimmed text with QUrl and returns accepted addresses percent-encoded.
 */
#include "plugin/web-addresses.h"

#include <QUrl>

namespace tivra::plugin {

std::optional<QByteArray> webAddress(const QString& text)
{
    const QUrl url(text.trimmed());
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return std::nullopt;
    return url.toEncoded();
}

} // namespace tivra::plugin
