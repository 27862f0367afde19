// The standard edition: "application/tivra3d" documents with the Qt module's windows.
#include "app/application.h"
#include "plugin/tivra3-np-plugin.h"

namespace tivra::plugin {

DocumentWidget* newStandardWidget();

const EditionRecord kEdition{Edition::standard,
                             "application/tivra3d:kx3:Tivra 3D Plug-in",
                             "Tivra 3D Plug-in",
                             "Tivra 3D Web Browser Plug-in 2.1.2 (318)",
                             app::Application::registerClass,
                             newStandardWidget};

} // namespace tivra::plugin
