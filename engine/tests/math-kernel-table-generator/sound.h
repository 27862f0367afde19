/* Read whole by the generator: MK_EXPORT named in a comment declares nothing. */
#ifndef SOUND_H
#define SOUND_H

#define MK_EXPORT_TWICE MK_EXPORT \
    MK_EXPORT

typedef struct sMKThing sMKThing;

MK_EXPORT sMKThing* MKCreateThing(void);
MK_EXPORT int MKVisitThing(const sMKThing* thing, int (*visit)(void* data, double x), void* data); /* one */
// MK_EXPORT int MKCommentedOut(int a,
/* MK_EXPORT int MKAlsoCommentedOut(int a,
   int b); */
MK_EXPORT int MKDestroyThing(sMKThing* thing);

#endif
