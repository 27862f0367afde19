#include "test-edition.h"

#include "plugin/qnp-plugin.h"

#include <QApplication>

#include <cstdlib>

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

namespace tivra::plugin::test {

namespace {

// The document widgets need the toolkit's application object.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "plugin-layer-tests";
        static char* argv[] = {name, nullptr};
        application = new QApplication(argc, argv);
    }
    void TearDown() override { delete application; }

private:
    QApplication* application = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace

std::map<std::string, std::unique_ptr<std::string>> TableBrowser::names;
std::set<void*> TableBrowser::allocated;

TableBrowser::TableBrowser()
{
    NPNFuncs = {};
    NPNFuncs.size = sizeof(NPNFuncs);
    NPNFuncs.version = 14;
    NPNFuncs.getstringidentifier = identifier;
    NPNFuncs.memalloc = [](std::uint32_t size) {
        void* block = std::malloc(size);
        allocated.insert(block);
        return block;
    };
    NPNFuncs.memfree = free;
}

TableBrowser::~TableBrowser()
{
    for (void* block : allocated)
        std::free(block);
    allocated.clear();
    NPNFuncs = {};
}

NPIdentifier TableBrowser::identifier(const char* name)
{
    std::unique_ptr<std::string>& kept = names[name];
    if (!kept)
        kept = std::make_unique<std::string>(name);
    return kept.get();
}

void TableBrowser::free(void* block)
{
    allocated.erase(block);
    std::free(block);
}

void PluginLayerTest::SetUp()
{
    record = reinterpret_cast<_NPInstance*>(NPP_Allocate(&npp, &NPP_Clazz));
    ASSERT_NE(record, nullptr);
    npp.pdata = record;
    next_pi = record;
    record->instance->newWindow();
    next_pi = nullptr;
    ASSERT_NE(record->widget, nullptr);
}

void PluginLayerTest::TearDown()
{
    if (record)
        NPP_Deallocate(&record->object);
    delete qNP;
    qNP = nullptr;
}

} // namespace tivra::plugin::test
