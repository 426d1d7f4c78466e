/*
 * Repeats PeekMessage over a range of one message until none is left.
 */
#include "platform/win/MessagePump.h"

#include "platform/win/Window.h"

void PumpMouseMoves() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) DispatchMessage(&msg);
}
