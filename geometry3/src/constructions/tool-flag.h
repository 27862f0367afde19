// The one-byte rep of the perpendicular constructions that a tool's prototype definition can set:
// with the flag set, the prototype takes picks only with Option held (key
// tool_disabled_unless_ctrl) or only without it (tool_disabled_if_ctrl). The flag is read from the
// prototype's definition and never written.
#ifndef KX3DE_GEOMETRY3_TOOL_FLAG_H
#define KX3DE_GEOMETRY3_TOOL_FLAG_H

#include "constructions/construction.h"

namespace g3::construction {

struct ToolFlag {
    bool set;
};

Step createToolFlag(const Class& c, sDEObject* relation);
// Reads the element of the class's flag key; other elements go to the base.
Step parseToolFlag(const Class& c, sDEObject* relation, void* data, int flagKey);
// Whether the step's modifiers keep the prototype from taking it.
bool toolFlagRefuses(const Class& c, sDEObject* relation, const DEProcessConstructorInput* pci, int flagKey);

// create_rep and parse_element of a class whose rep is the flag; other messages are not handled.
Answer toolFlagMessages(const Class& c, int flagKey, DEMessageProc baseProc, sDEObject* relation, int messageId,
                        void* data);
// The pick step by the picks' roles of a class that may have the flag (flagKey 0: none): refused
// while the flag keeps the prototype from taking a step of at most refusedUpTo picks.
int flaggedRolePicks(const Class& c, const Picks& p, int flagKey, int refusedUpTo, sDEObject* prototype, void* data);

} // namespace g3::construction

#endif
