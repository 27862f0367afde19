/* The geometry module, loaded by the engine as "geometry3". Its one entry point binds the
   module's keys to their ids and registers its classes; everything else reaches the module
   through engine messages. */
#ifndef KX3DE_GEOMETRY3_GEOMETRY3_H
#define KX3DE_GEOMETRY3_GEOMETRY3_H

#include "de/de.h"

/* 0 when every key was bound and every class registered, -1 otherwise. */
DE_EXPORT int InitModule(void);

#endif
