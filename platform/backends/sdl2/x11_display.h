#pragma once
// A window on X11 whose server goes away. The X library's own answer to a lost connection is to
// end the process at once, from inside whatever call noticed it, without the application's quit;
// and SDL, asked afterwards to take its windows down, waits for the dead server for ever. Since
// version 1.7 the library lets a program take the end over: the connection is then marked dead,
// every later call on it fails at once, and the program goes on to quit in its own way.

struct SDL_Window;

namespace Quarrystone::Platform {

// When SDL draws the window through X11: a lost connection is noted rather than ending the
// process. Elsewhere (another driver, an older library) nothing changes.
void CatchX11DisplayLoss(SDL_Window* window);
// The connection of a window given to CatchX11DisplayLoss has been lost.
bool X11DisplayLost() noexcept;

}  // namespace Quarrystone::Platform
