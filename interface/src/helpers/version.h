// The version text that documents and the settings file carry in their tivraml_version element.
#ifndef KX3DE_INTERFACE_VERSION_H
#define KX3DE_INTERFACE_VERSION_H

namespace app {

inline constexpr wchar_t TivraMLVersionString[] = L"2.1.2 (318,Darwin)";

} // namespace app

#endif
