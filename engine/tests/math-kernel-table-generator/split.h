/* Declares one exported function across two lines and another on one. */
typedef struct sMKThing sMKThing;

MK_EXPORT int MKMoveThing(sMKThing* thing,
                          double dx, double dy);
MK_EXPORT int MKDestroyThing(sMKThing* thing);
