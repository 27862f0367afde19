#include "graph/task-queue.h"
