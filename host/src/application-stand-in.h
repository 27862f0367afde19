// The engine class `application` as the desktop host needs it until the application controller
// is built (issue 23): the settings object at the top of everything, which knows its directory,
// reads the application's data files, opens documents in document windows and closes them, and
// asks the user through the Qt module's message box. Every other message goes to the settings
// class.
#ifndef TIVRA_HOST_APPLICATION_STAND_IN_H
#define TIVRA_HOST_APPLICATION_STAND_IN_H

namespace host {

// Registers the class under the settings class; true when it is registered.
bool registerApplicationStandIn();

} // namespace host

#endif
