// Sticky 2D drawing state and shapes. All drawing goes to the off-screen target of the display.
#pragma once
#include "platform/types.h"

namespace platform {

enum Blend : int { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5 };

void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float a);
float GetAlpha();
void SetBlend(int mode);
int CurrentBlend();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetRotation(float deg);
float GetRotation();
void SetTransform(float deg, float sx, float sy);
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
void SetViewport(int x, int y, int w, int h);
void GetViewport(int& x, int& y, int& w, int& h);
void SetClsColor(int r, int g, int b);
void GetClsColor(int& r, int& g, int& b);
void Cls();
void DrawRect(float x, float y, float w, float h);
// A rectangle that stands from frame to frame (the display's bars): the same as DrawRect, but a
// solid fill the display still holds, filled so before with nothing drawn over it since, is not
// written again.
void DrawStandingRect(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2);
void DrawOval(float x, float y, float w, float h);

// A still layer: image draws that mostly repeat unchanged frame after frame (a backdrop and what
// lies on it). Between the two calls image draws are noted; EndStillLayer draws them, but when they
// are the same as in the frame whose pixels it kept (same pixels of the same images, places, scale,
// turn, tint, alpha, blend, viewport) it puts those pixels back instead, and when only a few differ
// it draws again just the places those reach. A draw that changed where a later large draw of the
// layer overwrites all it reaches, before and now (an image all of whose pixels are opaque, drawn
// solid or blended at full alpha), counts as the same: it cannot show. The result is the same as
// drawing. Software renderer only, and only for a layer whose first draw is a solid, unturned image
// covering all the rest; else, and whenever anything else draws or reads the display in between,
// the draws simply happen.
// A moving layer (StillLayer::moving) is one where some draws change every frame (a rippling lake
// over a still scene): only the places that may differ from its last frame are drawn again, every
// draw kept to them. Its draws may reach beyond the first draw's rectangle, where they are drawn
// as usual.
// A resting layer (StillLayer::resting) is a still layer that stays the same for long and changes
// all over at times (a paused picture that fades): its pixels are kept only once a frame's draws
// are those of the last frame, and then the copies its large draws came from let theirs go (see
// LetCopiesGo); when a few places are drawn again its kept pixels go while those copies are made
// again and are taken again once they went; drawn again all over (a fade), it holds the copies and
// no kept pixels until it rests. So the kept pixels and those copies are never held at once. It is
// drawn as a still layer is, the same draws in the same order.
enum class StillLayer { still, moving, resting };
void BeginStillLayer(StillLayer kind = StillLayer::still);
// In a moving layer, the draws noted so far are its underneath: a copy of what they make is kept,
// so that draws above them changing over a large area (a light brightening over the whole scene)
// do not draw them all again.
void MarkStillLayerUnderneath();
// In a moving layer, the part of the display where it is seen: beyond it, what is drawn after the
// layer every frame covers it (the display's bars). Its draws from the sprite cache's copies write
// nothing there, so the bars can stand (see DrawStandingRect). Until the layer ends.
void SetStillLayerSeen(int x, int y, int w, int h);
void EndStillLayer();
// The screen the still layer showed is left for good (a board ended): its kept pixels, a copy of the
// display's size, and the room its lists of draws grew, go at once instead of waiting for the next
// layer. The next layer is drawn whole.
void DropStillLayer();
// A picture drawn on this display is not to be drawn for a while (one of a few pictures shown in
// turn over the whole screen): the pixels of its scaled and turned copies go at once; drawn again,
// they are made again, the same pixels. Which draws come from a copy stays as it was.
void LetCopiesGo(const ImageRef& img);

// Back to the state of a new display (white, alpha 1, blend 1, scale 1, no rotation, origin 0,
// viewport the whole display, black clear colour, default font).
void ResetDrawState();

namespace test {
// Off: layers are drawn as they come (for comparing with what a still layer puts back).
void EnableStillLayers(bool on);
// How many times kept pixels were put back.
int64_t StillLayerRestores();
// How many standing rectangles were found still on the display and not written again.
int64_t StandingRectsHeld();
}  // namespace test

}  // namespace platform
