/*
 * Keeps the process's one engine, made on start and destroyed on stop; callers only borrow its
 * pointer.
 */
#include "engine.h"

#include "classes/engine-classes.h"
#include "support/console.h"

#include <memory>
#include <string>

namespace de {

namespace {

std::unique_ptr<Engine> gEngine;
// Outlives every engine: the first gets life 1, the next 2.
unsigned long long gLives = 0;

} // namespace

Engine::Engine(std::string libraryFolder)
    : modules(std::move(libraryFolder)), life(++gLives)
{
    registerEngineClasses(classes);
}

Engine* runningEngine()
{
    return gEngine.get();
}

void startEngine(const std::string& libraryFolder)
{
    if (!gEngine)
        gEngine = std::make_unique<Engine>(libraryFolder);
}

void stopEngine()
{
    if (!gEngine)
        return;
    if (auto left = gEngine->objects.size())
        report(DEWarning, L"DETerminate: " + std::to_wstring(left) + L" objects were never destroyed");
    // reset() nulls the pointer before deleting, so runningEngine() already answers null while the
    // members are destroyed.
    gEngine.reset();
}

} // namespace de
