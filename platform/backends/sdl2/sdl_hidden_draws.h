#pragma once
// The drawing calls of a recorded frame that change no pixel the frame ends with: a call whose
// pixels all fall outside its clip (a card of a long list scrolled out of its viewport), and a
// call whose pixels are all written over later by an opaque rectangle on the same target (the
// clear and the menu's backdrop under a page's own); with each call's reach and what it surely
// covers. The scroll cache reads them to find the opaque backdrop under a scrolled run. Found
// from bounds that only ever err outward (a call's) or inward (an opaque rectangle's, a clip's),
// so that a call that might show is never taken for hidden. Internal to the SDL2 backend.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backends/sdl2/sdl_frame_record.h"

namespace Quarrystone::Platform {

class SdlHiddenDraws {
public:
    // Pixels from x0, y0 up to, not including, x1, y1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const noexcept { return x0 >= x1 || y0 >= y1; }
        bool Within(const Box& b) const noexcept { return x0 >= b.x0 && y0 >= b.y0 && x1 <= b.x1 && y1 <= b.y1; }
        int64_t Area() const noexcept { return Empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    };

    SdlHiddenDraws();

    // Finds the frame's hidden calls; the screen is width × height pixels. Calls drawn into a
    // texture (between a Target and the screen's) are kept, and hide nothing.
    void Find(const SdlFrameRecord::Frame& frame, int width, int height);
    // Whether call n of the frame last given to Find can be left out.
    bool Hidden(size_t n) const noexcept { return n < hidden_.size() && hidden_[n] == Left; }
    // How many calls Find took for hidden (for the tests and benchmarks).
    size_t Count() const noexcept { return count_; }
    // Of call n: the screen's pixels it may draw on (within its clip), and those it surely
    // writes over whatever they were (an opaque rectangle's; none for others).
    Box Touched(size_t n) const noexcept { return n < touched_.size() ? touched_[n] : Box{}; }
    Box Covers(size_t n) const noexcept { return n < covers_.size() ? covers_[n] : Box{}; }

private:
    // At most this many opaque rectangles are kept as the walk goes back (the largest).
    static constexpr size_t MostCovers = 32;
    // Per call: looked at, left out, or drawn whatever comes after (into a texture).
    enum : uint8_t { Open, Left, Drawn };
    std::vector<uint8_t> hidden_;
    std::vector<Box> touched_, covers_;   // per call: what it may draw, and what it surely writes
    std::vector<Box> later_;              // the opaque rectangles after the call looked at
    size_t count_ = 0;
};

}  // namespace Quarrystone::Platform
