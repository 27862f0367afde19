#include "engine.h"

#include "console.h"
#include "engine-classes.h"

#include <memory>
#include <string>

namespace de {

namespace {

std::unique_ptr<Engine> gEngine;

} // namespace

Engine::Engine()
{
    registerEngineClasses(classes);
}

Engine* runningEngine()
{
    return gEngine.get();
}

void startEngine()
{
    if (!gEngine)
        gEngine = std::make_unique<Engine>();
}

void stopEngine()
{
    if (!gEngine)
        return;
    if (auto left = gEngine->objects.size())
        report(DEWarning, L"DETerminate: " + std::to_wstring(left) + L" objects were never destroyed");
    gEngine.reset();
}

} // namespace de
