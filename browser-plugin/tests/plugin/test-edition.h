// An edition of the test's own, whose document widget carries slots and properties chosen to
// show the script bridge's rules.
#ifndef TIVRA_PLUGIN_TESTS_TEST_EDITION_H
#define TIVRA_PLUGIN_TESTS_TEST_EDITION_H

#include "table-browser.h"

#include "plugin/tivra3-np-plugin.h"

#include <QString>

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

// One instance record of the test edition with its widget.
class ScriptRecordTest : public PluginLayerTest {
protected:
    void SetUp() override
    {
        PluginLayerTest::SetUp();
        record = makeRecord();
    }

    NPObject* object() { return &record->object; }

    _NPInstance* record = nullptr;
};

} // namespace tivra::plugin::test

#endif
