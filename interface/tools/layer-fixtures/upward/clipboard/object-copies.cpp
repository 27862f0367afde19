#include "clipboard/clipboard-copies.h"
#include "document/document.h"
