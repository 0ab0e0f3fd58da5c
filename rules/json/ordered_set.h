#pragma once
// The set of the records' JSON arrays of distinct items: the engine's ordered set, so that an
// item added twice is held once, and reading then writing a set gives its items back in order.

#include "lockstep/collections/ordered_set.h"

namespace Quarrystone::Drovn::Json {

template <class T>
using OrderedSet = Lockstep::Collections::OrderedSet<T>;

}  // namespace Quarrystone::Drovn::Json
