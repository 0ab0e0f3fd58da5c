#pragma once
// The map of the records' JSON objects: the engine's ordered dictionary, which keeps its keys
// in the order they were first added, as the server's JSON objects do, so that reading an
// object and writing it again gives its members back in the same order.

#include "lockstep/collections/ordered_dictionary.h"

namespace Quarrystone::Drovn::Json {

template <class K, class V>
using OrderedMap = Lockstep::Collections::OrderedDictionary<K, V>;

}  // namespace Quarrystone::Drovn::Json
