// Page scripts call the public slots and read the properties that the instance's widget declares
// beyond QWidget's, found through the widget's meta object; values are converted between script
// values and Qt's by the parameter's type, and a call that cannot be converted is not made.
#ifndef TIVRA_PLUGIN_SCRIPT_BRIDGE_H
#define TIVRA_PLUGIN_SCRIPT_BRIDGE_H

#include "npapi/npapi.h"

namespace tivra::plugin {

struct _NPInstance;

// Builds the record's maps once it has a widget.
void initMetaData(_NPInstance* record);

} // namespace tivra::plugin

#endif
