// Addresses a page script hands the plug-in: only absolute http and https addresses are asked
// of the browser; a file, a path, a relative name or a script address never is, so that a page
// cannot make the plug-in read what the user's machine holds.
#ifndef TIVRA_PLUGIN_WEB_ADDRESSES_H
#define TIVRA_PLUGIN_WEB_ADDRESSES_H

#include <QByteArray>
#include <QString>

#include <optional>

namespace tivra::plugin {

// The address as the browser is to be given it, or nothing when it is refused.
std::optional<QByteArray> webAddress(const QString& text);

} // namespace tivra::plugin

#endif
