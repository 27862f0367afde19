// The running engine: names, classes and objects, from DEInitialize to DETerminate.
#ifndef KX3DE_ENGINE_H
#define KX3DE_ENGINE_H

#include "class-registry.h"
#include "name-table.h"
#include "object-graph.h"
#include "object-set.h"
#include "task-queue.h"

namespace de {

class Engine {
public:
    // Binds the engine keys and registers the engine classes.
    Engine();

    NameTable names;
    ClassRegistry classes;
    // Declared after the classes: objects refer to them and go first.
    ObjectGraph objects;
    TaskQueue tasks{objects};
    ObjectSets sets{objects};
};

// Null while the engine is not running.
Engine* runningEngine();
// Starts the engine unless it runs.
void startEngine();
void stopEngine();

} // namespace de

#endif
