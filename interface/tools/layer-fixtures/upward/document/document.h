#include "clipboard/clipboard-copies.h"
