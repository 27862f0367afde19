// Toolbars and toolsets: a toolbar object lists its toolsets in `toolsets`, a toolset its tools in
// `tools`. The toolbar remembers, for its life only, which toolset is active and which tool of
// each toolset is; its table of active tools follows the number of toolsets at every request,
// growing with zeros and shrinking from the end.
#ifndef KX3DE_INTERFACE_TOOLBAR_H
#define KX3DE_INTERFACE_TOOLBAR_H

#include "de/de.h"

#include <vector>

namespace ui {

class Toolbar {
public:
    explicit Toolbar(sDEObject* toolbar);
    virtual ~Toolbar() = default;

    int process(int messageId, void* data);

private:
    void resizeActiveTools();
    int getToolbarInfo(DEToolbarInfo* info);
    int setToolbarInfo(const DEToolbarInfo* info);

    sDEObject* mToolbar;
    int mActiveToolset = 0;
    std::vector<int> mActiveTool;
};

bool registerToolbarClass();
bool registerToolsetClass();

} // namespace ui

#endif
