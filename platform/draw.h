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
void DrawLine(float x1, float y1, float x2, float y2);
void DrawOval(float x, float y, float w, float h);

// Back to the state of a new display (white, alpha 1, blend 1, scale 1, no rotation, origin 0,
// viewport the whole display, black clear colour, default font).
void ResetDrawState();

}  // namespace platform
