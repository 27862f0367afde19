/* How long the room of a destroyed object waits before an object made later takes it. */
#ifndef KX3DE_DE_OBJECT_QUARANTINE_H
#define KX3DE_DE_OBJECT_QUARANTINE_H

#include "de/de.h"

#include <cstddef>

/* The room of destroyed objects waits until this many bytes of it have gone by before an object
   made later may take it: a few megabytes in a build with the address sanitizer, where the room
   stays poisoned meanwhile so that a handle used after its object went is reported, and none
   otherwise. Answers the amount before; tests set 0 to see room reused at once. */
DE_EXPORT std::size_t DESetFreedObjectQuarantine(std::size_t bytes);

#endif
