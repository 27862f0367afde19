#include "interface-qt/document-rendering-area.h"
#include "toolbar/document-toolbar.h"
