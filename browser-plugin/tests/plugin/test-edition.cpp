/*
 * Defines the edition record for these tests: its widget factory returns a new ScriptWidget.
 */
#include "test-edition.h"

namespace tivra::plugin {

namespace {

DocumentWidget* newScriptWidget()
{
    return new test::ScriptWidget;
}

bool noClasses()
{
    return true;
}

} // namespace

const EditionRecord kEdition{Edition::standard, "", "", "", noClasses, newScriptWidget};

} // namespace tivra::plugin
