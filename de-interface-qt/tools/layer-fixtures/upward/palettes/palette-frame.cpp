#include "dialogs/dialog-parent.h"
