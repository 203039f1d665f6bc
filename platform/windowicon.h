// Internal to platform/: the window's icon at several sizes for an X11 window manager.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace platform::detail {

// The pictures as _NET_WM_ICON holds them: for each its width, its height and its pixels as ARGB.
std::vector<uint32_t> IconCardinals(const std::vector<PixmapRef>& pictures);

// SDL's one picture of the icon: the pixels given (RGBA bytes) as a surface that borrows them, to be
// freed by the caller; null for none.
SDL_Surface* IconSurface(const PixmapRef& picture);

// Sets the window's _NET_WM_ICON to every picture given (each its size), so that a task bar, a
// switcher or a dock picks the size it shows instead of scaling one up. False, with nothing changed,
// on another video driver or when the window has no X11 window.
bool SetX11WindowIcons(SDL_Window* window, const std::vector<PixmapRef>& pictures);

}  // namespace platform::detail
