// The expression tool: the user types a numeric expression in the expression palette and clicks
// numbers of the figure into it, each becoming a one-letter variable; Return makes it a live
// relation whose result a new label shows. Double-clicking such a result edits it again.
#ifndef KX3DE_INTERFACE_EXPRESSION_TOOL_H
#define KX3DE_INTERFACE_EXPRESSION_TOOL_H

#include "de/de.h"

#include <string>
#include <vector>

namespace ui {

class ExpressionTool {
public:
    explicit ExpressionTool(sDEObject* object) : mObject(object) {}

    // The class's messages; registered behind the engine's barrier.
    static int dispatch(sDEObject* object, int messageId, void* data);
    int process(int messageId, void* data);

    // Translates the typed letters into the kernel's numbered variables and evaluates anew.
    void updateExpression();
    // Drops the inputs the expression no longer uses, renumbering the others.
    int compactInputs();
    // Opens the result of an existing expression for editing.
    int initEditExpression(sDEObject* result);
    void updatePalette(int mask);

    static DEMessageProc mBaseProc;

private:
    void reset();
    int processConstructorInput(DEProcessConstructorInput& pci);
    int processManipulatorInput(DEProcessManipulatorInput& pmi);
    int complete(DEProcessConstructorInput& pci);
    // The kernel's text of the expression with the variables as letters, renumbered by map.
    std::wstring kernelTextAsLetters(const std::vector<int>& map) const;
    sDEObject* makeResultLabel(sDEObject* owner, sDEObject* view, bool fallbackTag, sDEObject*& text) const;
    void destroyPrivateObjects();

    std::wstring mText;
    int mCursor = -1;
    std::vector<sDEObject*> mInputs;
    sDEObject* mResult = nullptr;
    sDEObject* mExpression = nullptr;
    sDEObject* mExpressionInstance = nullptr;
    sDEObject* mWindow = nullptr;
    sDEObject* mObject = nullptr;
    double mDropPosition[2] = {0, 0};
    sDEObject* mEditedResult = nullptr;
};

bool registerExpressionToolClass();

} // namespace ui

#endif
