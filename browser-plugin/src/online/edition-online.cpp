// The online edition: "application/kxonline3d" documents in the edition's own windows, with the
// Qt module's widgets linked in instead of loaded.
#include "app/application.h"
#include "ids.h"
#include "interface-qt/text-interface.h"
#include "online/tivra3-document.h"
#include "plugin/tivra3-np-plugin.h"

namespace tivra::plugin {

namespace online {
DocumentWidget* newOnlineWidget();
} // namespace online

namespace {

// The application, the edition's windows, the text interface, and an application window class
// that stands in for the desktop's, which the start-up sends its class messages to.
bool registerOnlineClasses()
{
    const bool application = app::Application::registerClass();
    const bool windows = Tivra3Document::registerClasses();
    const bool texts = deqt::registerTextInterfaceClass();
    const bool placeholder
        = DERegisterClass(id::application_window, id::window, sizeof(void*), DEGetClassMessageProc(de::id::object)) > 0;
    return application && windows && texts && placeholder;
}

} // namespace

const EditionRecord kEdition{Edition::online,
                             "application/kxonline3d::Tivra 3D Online",
                             "Tivra 3D Online",
                             "Tivra 3D Online 2.1.2 (318)",
                             registerOnlineClasses,
                             online::newOnlineWidget};

} // namespace tivra::plugin
