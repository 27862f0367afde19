// The plug-in layer in the test's own process: an edition whose document widget carries slots
// and properties chosen to show the script bridge's rules, and a browser table holding the few
// calls the layer makes (identifiers and memory) without a browser.
#ifndef TIVRA_PLUGIN_TESTS_TEST_EDITION_H
#define TIVRA_PLUGIN_TESTS_TEST_EDITION_H

#include "plugin/np-instance-record.h"
#include "plugin/tivra3-np-plugin.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace tivra::plugin::test {

class ScriptWidget : public DocumentWidget {
    Q_OBJECT
    // Named as a slot too: scripts see the slot only.
    Q_PROPERTY(QString mode READ propertyMode)
    Q_PROPERTY(int count READ count)

public:
    void setData(const QString&) override {}
    void loadStreamFile(const QString&) override {}
    QString propertyMode() const { return QStringLiteral("property"); }
    int count() const { return 7; }

public slots:
    // Two slots of one name: the first declared, the lower index, is the one scripts reach.
    QString pick(const QString& text) { return QStringLiteral("text ") + text; }
    QString pick(int number) { return QStringLiteral("number ") + QString::number(number); }
    QString mode() { return QStringLiteral("slot"); }
    QString echo(const QString& text) { return text; }

protected slots:
    void notForScripts() {}
};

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

// One instance record of the test edition, made as a scripting browser makes it, with its widget.
class PluginLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    NPObject* object() { return &record->object; }

    TableBrowser browser;
    NPP_t npp{};
    _NPInstance* record = nullptr;
};

} // namespace tivra::plugin::test

#endif
