// A module that refers to every function of the engine and of its base library. Modules are
// loaded with every symbol bound at once, so this one loads only when each of them exists; a
// function added to de.h joins the list.
#include "de/de.h"
#include "de/de-object-quarantine.h"

namespace {

using Entry = void (*)();

// Turns a function of any signature into one common pointer type, so that all can stand in a
// single array. F is deduced from the argument, which works only when the name means one function:
// an overloaded name must first be cast to the wanted signature, as the two appendStringValue
// entries are.
template <class F>
Entry entry(F* f)
{
    // A function pointer may be converted to another function pointer type and back, but calling
    // it through the wrong type is undefined. The entries are therefore only compared with null
    // and never called.
    return reinterpret_cast<Entry>(f);
}

} // namespace

// Taking an address makes the module refer to the function without calling it, so no arguments or
// engine state are needed. A name the headers don't declare stops the build; one that is declared
// but defined nowhere stops the load, because its symbol can't be bound. The order of the entries
// carries no meaning, since the only reader walks the whole array. If a listed function gains an
// overload, its entry becomes ambiguous and needs a cast that picks one signature.
DE_EXPORT const Entry everyEntry[] = {
    entry(DEInitialize), entry(DETerminate), entry(DELoadModule), entry(DEUnloadModule),
    entry(DEGetMathKernelInstance), entry(DESetStringIndex), entry(DEGetStringIndex), entry(DEGetString),
    entry(DERegisterClass), entry(DEGetClassMessageProc), entry(DEIsClassA), entry(DEProcessMessage),
    entry(DEProcessClassMessage), entry(DECreateObject), entry(DEDestroyObject), entry(DESetFreedObjectQuarantine),
    entry(DEGetRep), entry(DEGetClass), entry(DEIsA), entry(DEGetOwner), entry(DESetOwner), entry(DEGetID),
    entry(DEAssignID), entry(DEAssignSpecificID),
    entry(DEGetMemberByID), entry(DEGetMembersMatchingClass), entry(DEGetReplayID), entry(DESetReplayID),
    entry(DEGetObjectStateBits), entry(DECheckObjectStateBits), entry(DESetObjectStateBits), entry(DEGetConsole),
    entry(DESetConsole), entry(DEFailsHere), entry(DEFails), entry(DEDestroyObjectLater), entry(DEGetTimeInMS),
    entry(DESetTimeSource), entry(DESetAttribute), entry(DEGetAttributeSize), entry(DEGetAttributeElement),
    entry(DEClearAttribute), entry(DELinkInputAttribute), entry(DELinkOutputAttribute), entry(DEGetControllingRelation),
    entry(DEGetRedefinedControllingRelation), entry(DERedirectAllLinks), entry(DENotifyObservers),
    entry(DERegisterObserverInSubject), entry(DEUnregisterObserverInSubject), entry(DEUnregisterObserverInAllSubjects),
    entry(DEGetMatchingSubjects), entry(DEGetMatchingObservers), entry(DEGetFirstMatchingObserver), entry(DEGetSubjects),
    entry(DEGetObservers), entry(DEScheduleOperate), entry(DEOperateScheduled), entry(DECheckPrimitiveSynchronized),
    entry(DEScheduleUpdateLinks), entry(DEScheduleUpdateActivity), entry(DEUpdatePrimitiveActivity),
    entry(DEProcessTasks), entry(DECreateObjectSet), entry(DEDestroyObjectSet), entry(DEInsertObjectInSet),
    entry(DEIsObjectInSet), entry(DEGetObjectsInSet), entry(DEExtendSetToInputs), entry(DEExtendSetToOutputs),
    entry(DEExtendSetToRelationOutputs), entry(DECreateCloneTable), entry(DEDestroyCloneTable), entry(DECloneObjects),
    entry(DEParseAndCloneObjectElements), entry(DESerializeObjectForUndo), entry(DEBuildDeltaTrees),
    entry(DEGetByteStreamToLocalFile), entry(DEDestroyByteStreamToLocalFile), entry(DECheckBase64Data),
    entry(DEReadBase64Data), entry(DEWriteBase64Data), entry(DECreateTreeRep), entry(DEInsertTreeRepChild),
    entry(DEDestroyTreeRep), entry(DESerializeObject), entry(DEParseObject), entry(DEParseObjectChecked),
    entry(DEParseObjectElements), entry(DESerializeTreeRep), entry(DESerializeTreeRepToUTF8),
    entry(DESerializeTreeRepToLocalFile),
    entry(DEParseTreeRepFromString), entry(DEParseTreeRepFromLocalFile), entry(DEParseTreeRepFromURL), entry(DEParseInt),
    entry(DEParseDouble), entry(DEParseBool), entry(DEParseWord), entry(DESkipSpaces), entry(DEParseBitset),
    entry(DEDereference), entry(DEGetTopOwner), entry(DELookupAttributeElement), entry(DECreateBoxHierarchy),
    entry(DEDestroyBoxHierarchy), entry(DEGetObjectBoxInHierarchy), entry(DEPickBox), entry(TKCreateBitmapDevice),
    entry(TKCreateText), entry(TKDestroyDevice), entry(TKDestroyText), entry(TKEditLabel), entry(TKEditText),
    entry(TKEndEdit), entry(TKGetBitmap), entry(TKGetFacetAttribute), entry(TKGetLabelText), entry(TKGetTextBoundingRect),
    entry(TKInsertHTML), entry(TKInsertText), entry(TKInvalidateText), entry(TKModifyAnchorStyle), entry(TKTextParse),
    entry(TKPickTextElement), entry(TKRenderText), entry(TKTextSerialize), entry(TKSetFacetAttribute), entry(TKSetFont),
    entry(TKSetLabelText),
    entry(static_cast<bool (*)(sDEObject*, const wchar_t*, std::wstring&)>(de::appendStringValue)),
    entry(static_cast<bool (*)(sDEObject*, std::wstring&)>(de::appendStringValue)), entry(de::operateAndCheckImplicit),
    entry(de::operateAndCheckImplicitPointSequence), entry(de::areOutputsEqual), entry(de::setStringArg),
    entry(de::setDescriptionStringArg), entry(de::appendTextFacet), entry(de::parseFont), entry(de::serializeFont),
    entry(de::evaluateExpressionToReal), entry(de::getMKExpression), entry(de::getNameLabel),
    entry(de::getFirstContainingLabel), entry(de::getLabelTarget), entry(de::getTextHandle),
};

// Runs only after the symbols are bound, so reaching it already shows that the listed functions
// were found. It registers no class, and its 0 is what lets DELoadModule report success to the
// test that loads this module.
DE_EXPORT int InitModule(void)
{
    // An ordinary reference that can't be resolved fails the load before this loop; only a weak
    // one could arrive here as null. The range covers the array whatever its length, so a new
    // entry needs no change here.
    for (Entry e : everyEntry)
        if (!e)
            return -1;
    return 0;
}
