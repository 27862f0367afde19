// The plug-in layer in the test's own process: a browser table holding the few calls the layer
// makes (identifiers and memory) without a browser, and instance records made as a scripting
// browser makes them, each with the edition's widget.
#ifndef TIVRA_PLUGIN_TESTS_TABLE_BROWSER_H
#define TIVRA_PLUGIN_TESTS_TABLE_BROWSER_H

#include "plugin/np-instance-record.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tivra::plugin::test {

// Identifiers and memory as a browser keeps them, installed in the layer's copy of the table.
class TableBrowser {
public:
    TableBrowser();
    ~TableBrowser();
    static NPIdentifier identifier(const char* name);
    // Blocks given by the table's memalloc and not yet freed.
    static const std::set<void*>& blocks() { return allocated; }
    static void free(void* block);

private:
    static std::map<std::string, std::unique_ptr<std::string>> names;
    static std::set<void*> allocated;
};

struct Record {
    NPP_t npp{};
    _NPInstance* record = nullptr;
};

class PluginLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new instance record with its widget; the test's records go at its end, the last first.
    _NPInstance* makeRecord();
    void deallocate(_NPInstance* record);

    TableBrowser browser;
    std::vector<std::unique_ptr<Record>> records;
};

} // namespace tivra::plugin::test

#endif
