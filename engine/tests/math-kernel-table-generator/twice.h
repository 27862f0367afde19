/* Exports MKCreateThing with the same signature as sound.h, beside another function. */
typedef struct sMKThing sMKThing;

MK_EXPORT int MKCopyThing(const sMKThing* from, sMKThing* to);
MK_EXPORT sMKThing* MKCreateThing(void);
