// The running engine: names, classes and objects, from DEInitialize to DETerminate.
#ifndef KX3DE_ENGINE_H
#define KX3DE_ENGINE_H

#include "graph/clones.h"
#include "graph/object-graph.h"
#include "graph/object-set.h"
#include "graph/task-queue.h"
#include "modules/modules.h"
#include "names/class-registry.h"
#include "names/name-table.h"
#include "support/byte-streams.h"

#include <string>

namespace de {

class Engine {
public:
    // Binds the engine keys and registers the engine classes.
    explicit Engine(std::string libraryFolder);

    // Declared first, so that modules are unmapped last, after every object and class is gone.
    ModuleTable modules;
    NameTable names;
    ClassRegistry classes;
    // Declared after the classes: objects refer to them and go first.
    ObjectGraph objects;
    TaskQueue tasks{objects};
    ObjectSets sets{objects};
    CloneTables clones;
    ByteStreams byteStreams;
    // The settings object whose style members new drawn objects take: the object the class
    // message engine_message_2091 to the style records' class last named.
    WeakObject styleSource{nullptr, 0};
    // No other engine of the process has had it: what is kept for as long as one engine runs is
    // told apart from what an earlier engine left.
    const unsigned long long life;
};

// Null while the engine is not running.
Engine* runningEngine();
// Starts the engine unless it runs.
void startEngine(const std::string& libraryFolder);
void stopEngine();

} // namespace de

#endif
