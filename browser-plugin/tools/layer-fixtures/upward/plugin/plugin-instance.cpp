#include "online/tivra3-document.h"
