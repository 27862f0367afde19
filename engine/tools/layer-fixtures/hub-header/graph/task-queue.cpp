// A source file may reach the running engine: nothing includes it in turn.
#include "engine.h"
#include "graph/task-queue.h"
