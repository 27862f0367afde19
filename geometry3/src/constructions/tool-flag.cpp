/*
 * Lets a tool's definition make its picks depend on the Option key. The flag starts clear in
 * create_rep, may be set by parse_element, and is consulted by flaggedRolePicks before it passes
 * the step to rolePicks.
 */
#include "constructions/tool-flag.h"

#include "ids/ids.h"

namespace g3::construction {

namespace {

constexpr int optionModifier = 8;

ToolFlag* flagOf(const Class& c, sDEObject* relation)
{
    return static_cast<ToolFlag*>(DEGetRep(relation, c.id));
}

} // namespace

Step createToolFlag(const Class& c, sDEObject* relation)
{
    ToolFlag* rep = flagOf(c, relation);
    if (CONSTRUCTION_FAILS(c, rep != nullptr, "rep != 0"))
        return kind::failed;
    // Clear by default, so a definition without the flag's element refuses no pick.
    rep->set = false;
    return kind::toBase;
}

Step parseToolFlag(const Class& c, sDEObject* relation, void* data, int flagKey)
{
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(c, element != nullptr, "element != 0")
        || CONSTRUCTION_FAILS(c, DEGetMathKernelInstance() != nullptr, "mk != 0"))
        return kind::failed;
    ToolFlag* rep = flagOf(c, relation);
    if (CONSTRUCTION_FAILS(c, rep != nullptr, "rep != 0"))
        return kind::failed;
    if (element->id != flagKey)
        return kind::toBase;
    int value = 0;
    // Unreadable text answers 0 and leaves the flag as it was.
    if (!element->text || DEParseBool(element->text, nullptr, &value) < 0)
        return {0, false};
    rep->set = value != 0;
    return {1, false};
}

bool toolFlagRefuses(const Class& c, sDEObject* relation, const DEProcessConstructorInput* pci, int flagKey)
{
    ToolFlag* rep = flagOf(c, relation);
    // Without an event there are no modifiers to judge by, so the step is let through.
    if (!rep || !rep->set || !pci->event)
        return false;
    const bool option = (pci->event->modifiers & optionModifier) != 0;
    // With Option held, tool_disabled_unless_ctrl gives false and the step proceeds, while another
    // key gives true and refuses it.
    return flagKey == id::tool_disabled_unless_ctrl ? !option : option;
}

Answer toolFlagMessages(const Class& c, int flagKey, DEMessageProc baseProc, sDEObject* relation, int messageId,
                        void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return {true, kind::answer(createToolFlag(c, relation), baseProc, relation, messageId, data)};
    case de::id::parse_element:
        return {true, kind::answer(parseToolFlag(c, relation, data, flagKey), baseProc, relation, messageId, data)};
    default:
        return {false, 0};
    }
}

int flaggedRolePicks(const Class& c, const Picks& p, int flagKey, int refusedUpTo, sDEObject* prototype, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (CONSTRUCTION_FAILS(c, pci != nullptr, "pci != 0"))
        return -1;
    // Cleared before the refusal below, so that a refused step leaves no old prompt behind.
    pci->prompt = 0;
    // With refusedUpTo at 1, the first pick is refused on the wrong modifier, but a step with two
    // picks goes on whatever keys are held.
    if (flagKey && pci->nInput <= refusedUpTo && toolFlagRefuses(c, prototype, pci, flagKey))
        return 0;
    return rolePicks(c, p, prototype, data);
}

} // namespace g3::construction
