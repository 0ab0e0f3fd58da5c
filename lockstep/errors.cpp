#include "lockstep/errors.h"

namespace Quarrystone {

void ThrowInvalidOperation(const char* message) { throw InvalidOperationException(message); }

}  // namespace Quarrystone
