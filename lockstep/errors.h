#pragma once
// The typed errors of the engine. They mirror the kinds a caller may want to tell apart
// (a bad argument, an index out of range, a malformed text, ...); every one is a
// std::runtime_error whose what() is the message the system shows or logs.

#include <stdexcept>
#include <string>

namespace Quarrystone {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#define QUARRYSTONE_ERROR(Name, Base)           \
    class Name : public Base {                  \
    public:                                     \
        using Base::Base;                       \
    }

QUARRYSTONE_ERROR(ArgumentException, Exception);
QUARRYSTONE_ERROR(ArgumentNullException, ArgumentException);
QUARRYSTONE_ERROR(ArgumentOutOfRangeException, ArgumentException);
QUARRYSTONE_ERROR(IndexOutOfRangeException, Exception);
QUARRYSTONE_ERROR(KeyNotFoundException, Exception);
QUARRYSTONE_ERROR(InvalidOperationException, Exception);
QUARRYSTONE_ERROR(NotSupportedException, Exception);
QUARRYSTONE_ERROR(NotImplementedException, Exception);
QUARRYSTONE_ERROR(FormatException, Exception);
QUARRYSTONE_ERROR(ArithmeticException, Exception);
QUARRYSTONE_ERROR(DivideByZeroException, ArithmeticException);
QUARRYSTONE_ERROR(OverflowException, ArithmeticException);

#undef QUARRYSTONE_ERROR

// Throws InvalidOperationException(message) out of line: a check on a per-frame path that calls it
// inlines without the throw's code.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void ThrowInvalidOperation(const char* message);

}  // namespace Quarrystone
