#include "lockstep/math/trig.h"

#include <string>

#include "lockstep/errors.h"

namespace Quarrystone::Lockstep::Math {

int64_t Trig::GetArcCosScaled(int64_t scaledVal) {
    // Compared before subtracting, so that no scaled value can wrap into the range.
    if (scaledVal < arcCosMin || scaledVal > static_cast<int64_t>(arcCosMin) + AcosTableSize - 1) {
        throw ArgumentOutOfRangeException("Specified argument was out of the range of valid values. (Parameter 'scaledVal')");
    }
    return acosLUT[static_cast<size_t>(scaledVal - arcCosMin)];
}

}  // namespace Quarrystone::Lockstep::Math
