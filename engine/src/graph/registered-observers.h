// Observers registered with DERegisterObserverInSubject: they get subject_changed when their
// subject notifies. Each link is kept at both ends, once.
#ifndef KX3DE_REGISTERED_OBSERVERS_H
#define KX3DE_REGISTERED_OBSERVERS_H

#include "graph/object-graph.h"

namespace de {

void registerObserver(sDEObject* observer, sDEObject* subject);
void unregisterObserver(sDEObject* observer, sDEObject* subject);
void unregisterObserverEverywhere(sDEObject* observer);
// For an object about to be freed: every link it has, at either end, goes.
void forgetRegisteredObservers(sDEObject* object);

} // namespace de

#endif
