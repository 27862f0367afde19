/*
 * Plays the browser's side for the plug-in layer: fills its function table with identifier and
 * memory calls, then makes instance records through the layer's own entry points and frees them
 * again. Blocks from memalloc stay in a shared set until freed, so a test can tell whether a text
 * lies in browser memory.
 */
#include "table-browser.h"

#include "plugin/qnp-instance.h"
#include "plugin/qnp-plugin.h"

#include <cstdlib>

namespace tivra::plugin::test {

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
    // The kept string's address is the identifier, so asking twice for "pick" gives one pointer;
    // the destructor leaves the names, so it stays valid across tests.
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

void PluginLayerTest::SetUp() {}

void PluginLayerTest::TearDown()
{
    // deallocate takes the record off the list, which ends the loop.
    while (!records.empty())
        deallocate(records.back()->record);
    delete qNP;
    qNP = nullptr;
}

_NPInstance* PluginLayerTest::makeRecord()
{
    auto made = std::make_unique<Record>();
    made->record = reinterpret_cast<_NPInstance*>(NPP_Allocate(&made->npp, &NPP_Clazz));
    EXPECT_NE(made->record, nullptr);
    if (!made->record)
        return nullptr;
    made->npp.pdata = made->record;
    next_pi = made->record;
    made->record->instance->newWindow();
    next_pi = nullptr;
    EXPECT_NE(made->record->widget, nullptr);
    records.push_back(std::move(made));
    return records.back()->record;
}

void PluginLayerTest::deallocate(_NPInstance* record)
{
    for (auto at = records.begin(); at != records.end(); ++at)
        if ((*at)->record == record) {
            // The record goes first, since it was allocated with the npp that its entry holds.
            NPP_Deallocate(&record->object);
            records.erase(at);
            return;
        }
}

} // namespace tivra::plugin::test
