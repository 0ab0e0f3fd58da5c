#pragma once
// A non-owning, non-allocating reference to something callable. The simulation hands
// predicates and per-simulant actions to its queries and walks many times per frame;
// std::function could allocate for a capturing lambda, this never does.
//
// A FunctionRef does not extend the life of what it refers to: take it as a parameter
// and call it before returning, never store it past the call.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace Quarrystone::Lockstep::Simulation {

template <typename Signature>
class FunctionRef;

template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
public:
    // From a plain function (or a captureless lambda decayed to one).
    FunctionRef(R (*function)(Args...)) noexcept : callee_{}, invoke_(&InvokeFunction) {
        callee_.function = reinterpret_cast<void (*)()>(function);
    }

    // From any other callable object, which must outlive every call.
    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
                                          !std::is_pointer_v<std::remove_cvref_t<F>> &&
                                          !std::is_function_v<std::remove_reference_t<F>> &&
                                          std::is_invocable_r_v<R, F&, Args...>>>
    FunctionRef(F&& callable) noexcept : callee_{}, invoke_(&InvokeObject<std::remove_reference_t<F>>) {
        callee_.object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)));
    }

    FunctionRef(const FunctionRef&) noexcept = default;
    FunctionRef& operator=(const FunctionRef&) noexcept = default;

    R operator()(Args... args) const { return invoke_(callee_, std::forward<Args>(args)...); }

private:
    union Callee {
        void* object;
        void (*function)();
    };

    static R InvokeFunction(Callee callee, Args... args) {
        return reinterpret_cast<R (*)(Args...)>(callee.function)(std::forward<Args>(args)...);
    }

    template <typename F>
    static R InvokeObject(Callee callee, Args... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(*static_cast<F*>(callee.object), std::forward<Args>(args)...);
        else
            return std::invoke(*static_cast<F*>(callee.object), std::forward<Args>(args)...);
    }

    Callee callee_;
    R (*invoke_)(Callee, Args...);
};

}  // namespace Quarrystone::Lockstep::Simulation
