#pragma once
// Generational handles to engine objects. Everything that is not the owner of a game object or
// a component holds a Ref to it: the Ref reads null once the engine's end-of-frame flush has
// destroyed its target, so "does it still exist" is a plain test, and a Ref never dangles.
// A Ref must not be read after the Engine that made it is gone.
//
// Reaching through a dead (or never set) Ref is a harmless mistake, not a crash: `->` and `*`
// then log one warning for that Ref and hand out the type's inert stand-in, a detached copy that
// belongs to no scene, runs no hook and is never drawn, so that the call does nothing visible
// (what it returns is the stand-in's, not meaningful). `get()` and `operator bool` still read
// null, for the tests of "does it still exist". A type with no default constructor has no
// stand-in: for it `->` warns and gives null as before.

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Quarrystone::Platform {

class Logger;
class RefTable;

namespace detail {
// The inert stand-in of T (game_object.h defines it); null when T has none.
template <class T>
T* InertOf();
// Logs that a dead Ref was used, to its engine's log when known, else to the console.
void WarnDeadRef(const RefTable* table, const char* type) noexcept;
}  // namespace detail

// The common base of game objects and components: each holds one slot of its engine's table.
class EngineObject {
public:
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

protected:
    EngineObject() = default;
    // A copy is a new object: it gets a slot of its own when its engine binds it.
    EngineObject(const EngineObject&) noexcept {}

private:
    friend class RefTable;
    template <class T> friend class Ref;
    RefTable* refTable_ = nullptr;
    uint32_t refIndex_ = 0;
    uint32_t refGeneration_ = 0;
};

class RefTable {
public:
    // The bits a slot's generation uses.
    static constexpr uint32_t GenerationMask = 0x7fff'ffffu;

    // Where the warnings about dead Refs go.
    void SetLog(Logger* log) noexcept { log_ = log; }
    Logger* log() const noexcept { return log_; }

    void Bind(EngineObject& object);     // gives the object a live slot
    void Release(EngineObject& object);  // every Ref to it reads null from now on
    // The object keeps its slot under a new generation: every Ref made to it so far reads null,
    // as after a release, and new Refs reach it. Gives the old generation.
    uint32_t Reissue(EngineObject& object) noexcept;
    // The slot an object holds.
    static uint32_t IndexOf(const EngineObject& object) noexcept { return object.refIndex_; }

    EngineObject* Lookup(uint32_t index, uint32_t generation) const noexcept {
        if (index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.target : nullptr;
    }

private:
    struct Slot {
        EngineObject* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    Logger* log_ = nullptr;
};

template <class T>
class Ref {
public:
    Ref() = default;
    // A handle to a live object (a target not yet bound to an engine gives a null Ref).
    Ref(T& target) noexcept  // NOLINT: implicit on purpose, `Ref<Image> r = image;`
        : table_(target.refTable_), index_(target.refIndex_), generation_(target.refGeneration_) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) noexcept  // NOLINT
        : table_(other.table_), index_(other.index_), generation_(other.generation_ & RefTable::GenerationMask) {}

    // The target, or null once it has been destroyed.
    T* get() const noexcept {
        return table_ ? static_cast<T*>(table_->Lookup(index_, generation_ & RefTable::GenerationMask)) : nullptr;
    }
    explicit operator bool() const noexcept { return get() != nullptr; }
    // The target; through a dead Ref, the type's inert stand-in (one warning per Ref).
    T* operator->() const noexcept { return Reach(); }
    T& operator*() const noexcept { return *Reach(); }

    void reset() noexcept { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) noexcept {
        return a.table_ == b.table_ && a.index_ == b.index_ &&
               ((a.generation_ ^ b.generation_) & RefTable::GenerationMask) == 0;
    }

private:
    template <class U> friend class Ref;
    friend class RefVisitor;

    T* Reach() const noexcept {
        if (T* target = get()) return target;
        if (!(generation_ & WarnedBit)) {
            generation_ |= WarnedBit;
            detail::WarnDeadRef(table_, typeid(T).name());
        }
        return detail::InertOf<std::remove_const_t<T>>();
    }

    // The top bit of the generation says the Ref has warned of its dead target: a Ref is two
    // words, so that a function object holding no more than one is kept inside a tween (the
    // tween's function objects hold two words in place).
    static constexpr uint32_t WarnedBit = ~RefTable::GenerationMask;
    const RefTable* table_ = nullptr;
    uint32_t index_ = 0;
    mutable uint32_t generation_ = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(Ref<EngineObject>) == 16);

}  // namespace Quarrystone::Platform
