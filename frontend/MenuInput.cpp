// The menus' input: hover, focus, keys and the mouse, up to the control a frame
// activates.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/MenuEncyclopedia.h"
#include "frontend/MenuLists.h"
#include "frontend/MenuLobby.h"
#include "frontend/MenuParts.h"
#include "frontend/Menus.h"
#include "net/Reseau.h"
#include "ui/InterfaceJeu.h"

// ---------------------------------------------------------------------------------
// The main window's messages

void cMenus::FeedInput(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages only change Received here. No control reacts until the hover, key and mouse steps
  // read it.
  switch (message) {
    case WM_KEYDOWN: {
      // The keys that type no character come as the menus' own codes 17-25.
      int code = 0;
      // Other keys leave code at 0 and do nothing here. Typed characters, and backspace, tab and
      // enter as 8, 9 and 13, come through WM_CHAR.
      switch (wParam) {
        case VK_PRIOR: code = 24; break;
        case VK_NEXT: code = 25; break;
        case VK_END: code = 23; break;
        case VK_HOME: code = 22; break;
        case VK_LEFT: code = 19; break;
        case VK_UP: code = 18; break;
        case VK_RIGHT: code = 20; break;
        case VK_DOWN: code = 17; break;
        case VK_DELETE: code = 21; break;
      }
      if (code) {
        Received.iKeyCode = static_cast<BYTE>(code);
        Received.bKeyPressed = 1;
      }
      break;
    }
    case WM_KEYUP:
      // Letting go of Shift does not end the key press, since the letter typed with it may still
      // be held.
      if (wParam != VK_SHIFT) Received.bKeyPressed = 0;
      break;
    case WM_CHAR:
      Received.bKeyPressed = 1;
      Received.iKeyCode = static_cast<BYTE>(wParam);
      break;
    case WM_MOUSEMOVE:
      Received.iMouseX = LOWORD(lParam);
      Received.iMouseY = HIWORD(lParam);
      break;
    case WM_LBUTTONDOWN: OnLeftButton(true); break;
    case WM_LBUTTONUP: OnLeftButton(false); break;
    // Windows sends this in place of the second button-down message, so bLeftButton is not set by
    // it; that is why a press is tested elsewhere as either flag.
    case WM_LBUTTONDBLCLK: Received.bDoubleClick = 1; break;
    case WM_RBUTTONDOWN: Received.bRightButton = 1; break;
    case WM_RBUTTONUP: Received.bRightButton = 0; break;
    // A step of the wheel is one press of up or down.
    case WM_MOUSEWHEEL:
      // No key release follows a wheel step, so bKeyPressed, which waits for one, is left alone
      // and bNewKey marks the step instead.
      Received.bNewKey = 1;
      Received.iKeyCode = GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? 18 : 17;
      break;
  }
}

// A click can begin and end before a frame has looked at it. While the press is marked unseen, its
// release is only noted as pending and bLeftButton stays 1, so the short click is not lost. A new
// press drops a release still pending.
void cMenus::OnLeftButton(bool down) {
  if (down) {
    Received.bLeftButton = 1;
    Received.bLeftPressUnseen = 1;
    Received.bLeftReleasePending = 0;
  } else if (Received.bLeftPressUnseen) {
    Received.bLeftReleasePending = 1;
  } else {
    Received.bLeftButton = 0;
    Received.bDoubleClick = 0;
  }
}

// ---------------------------------------------------------------------------------
// Hover, keys and mouse

void cMenus::UpdateHover() {
  const MenuHover previous = Hover;
  // Hover is built from nothing on each call; the copy of the last one serves only to tell what is
  // new.
  Hover = MenuHover{};
  if (!Received.bRightButton) iRightDrag = -1;
  const int mx = Received.iMouseX, my = Received.iMouseY;
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    const MenuControl* c = Control(i);
    if (!c || !c->bActive) continue;
    // While a control is held, no other can be hovered, so dragging across a page does not light
    // up or press its other buttons.
    if (iPressed != -1 && i != iPressed) continue;
    const bool rows = my >= c->y0 && my <= c->y1;
    bool inside = false;
    switch (c->iType) {
      case MENU_BUTTON: inside = rows && mx >= c->x0 && mx <= c->x1; break;
      // The edit box lies to the right of its label: with x1 at 200 and a picture 150 wide, the
      // mouse counts as inside up to 355.
      case MENU_EDITTEXT: inside = rows && mx >= c->x0 && mx <= c->x1 + PictureWidth(PIC_EDITBOX) + 5; break;
      case MENU_LONGEDIT: inside = rows && mx >= c->x0 && mx <= c->x1 + PictureWidth(PIC_LONGEDIT) + 5; break;
      // The check mark lies to the left of the label, so the area starts one mark's width before
      // x0.
      case MENU_CHECKBOX: inside = rows && mx >= c->x0 - PictureWidth(PIC_CHECK_NO) && mx <= c->x1; break;
      case MENU_CHECKSCROLL: inside = rows && mx >= c->x0 - PictureWidth(PIC_CHECKSCROLL_NO) && mx <= c->x1; break;
      case MENU_HSCROLLBAR:
        // A bar answers on its label and on its track, the latter with 100 pixels to spare at both
        // ends. HandleInput sorts out which part was meant.
        inside = (rows && mx >= c->x0 && mx <= c->x1) || (mx >= iTrackStart - 100 && mx <= iTrackEnd + 100 &&
                                                          my >= c->y1 - 3 && my <= c->y1 - 3 + PictureHeight(PIC_DRAG));
        break;
      default: break;
    }
    // The loop goes on after a hit, so of two overlapping controls the one with the higher index
    // is hovered.
    if (inside) Hover.iHover = i;
  }
  // A right-button drag keeps its control even when the mouse leaves it, so HandleInput goes on
  // following the mouse until the button is up.
  if (iRightDrag != -1) Hover.iHover = iRightDrag;
  lpLists->UpdateHover(Hover);
  lpLobby->UpdateHover(Hover);
  lpEncyclopedia->UpdateHover(Hover);
  // The sound marks entering something new. Moving off to nothing is silent, and so is staying on
  // the same row, arrow or team.
  const bool rowMoved = Hover.iHoverRow != -1 && Hover.iHoverRow != previous.iHoverRow;
  const bool arrowMoved = Hover.iHoverArrow != -1 && Hover.iHoverArrow != previous.iHoverArrow;
  const bool teamMoved = Hover.iHoverTeam != -1 && Hover.iHoverTeam != previous.iHoverTeam;
  if ((Hover.iHover != -1 && Hover.iHover != previous.iHover) || rowMoved || arrowMoved || teamMoved)
    PlayMenuSound(SOUND_HOVER);
}

// Tab and the arrow keys stop only at these types. SetFocus does not ask this, so a list can still
// give the focus to its choice box.
bool cMenus::Focusable(int index) const {
  const MenuControl* c = Control(index);
  if (!c || !c->bActive) return false;
  switch (c->iType) {
    case MENU_BUTTON:
    case MENU_EDITTEXT:
    case MENU_LONGEDIT:
    case MENU_CHECKBOX:
    case MENU_HSCROLLBAR:
    case MENU_CHECKSCROLL: return true;
    default: return false;
  }
}

void cMenus::SetFocus(int index) {
  // HandleInput calls this repeatedly while a control is held; without this test the sound would
  // play and bFocusChanged would be set at each call.
  if (index == iFocus) return;
  iFocus = index;
  bFocusChanged = 1;
  PlayMenuSound(SOUND_FOCUS);
}

void cMenus::MoveFocus(int step) {
  int start = iFocus;
  // With no focus, a forward step starts from the last index so that index 0 is tried first, and a
  // backward step starts from 0 so that the last index is.
  if (start < 0) start = step > 0 ? MENU_NB_CONTROLS - 1 : 0;
  for (int n = 1; n <= MENU_NB_CONTROLS; ++n) {
    // In C++ the remainder of a negative number is negative. With 10 controls, one step back from
    // 0 gives -1, then 9 after adding 10 and dividing again. The last try comes back to the start,
    // so a lone focusable control keeps the focus.
    const int i = ((start + step * n) % MENU_NB_CONTROLS + MENU_NB_CONTROLS) % MENU_NB_CONTROLS;
    if (Focusable(i)) {
      SetFocus(i);
      return;
    }
  }
  SetFocus(-1);
}

// Only the index is noted; a later call before it is read replaces it.
void cMenus::Activate(int index) { iActivated = index; }

// The lists and the article are offered the key first, then the focused control, and the shortcuts
// are tried last whatever happened before.
void cMenus::HandleKey(int key) {
  MenuControl* c = Control(iFocus);
  const int type = c ? c->iType : -1;
  auto activateWithClick = [&](int index) {
    Activate(index);
    PlayMenuSound(SOUND_CLICK);
  };
  const int length = c ? static_cast<int>(std::strlen(c->szText)) : 0;
  // In an edit, iValue is the cursor. The text may have become shorter since the cursor was set,
  // and a cursor past its end would give the moves below a wrong size.
  if (c && type == MENU_EDITTEXT) c->iValue = std::clamp(c->iValue, 0, length);
  // A list's rows and an encyclopedia article take the arrow keys before the focus.
  const bool taken = lpLists->HandleKey(key) || lpEncyclopedia->HandleKey(key);
  if (!taken) switch (key) {
      case 8:
        if (type == MENU_EDITTEXT && c->iValue > 0) {
          // The count includes the final zero. With "ABCD" and the cursor at 2, the three bytes
          // "CD" and zero move to index 1, giving "ACD" with the cursor at 1.
          std::memmove(c->szText + c->iValue - 1, c->szText + c->iValue, static_cast<size_t>(length - c->iValue + 1));
          --c->iValue;
        } else if (type == MENU_LONGEDIT && length > 0) {
          // A long edit has no cursor: it is typed into and erased at its end only.
          c->szText[length - 1] = 0;
        }
        break;
      case 9: MoveFocus(1); break;
      case 13:
        switch (type) {
          case MENU_EDITTEXT:
          case MENU_LONGEDIT:
            // TypeParam3 names the control that Enter presses for the edit, with -1 meaning the
            // edit itself. An inactive target is not pressed.
            if (c->TypeParam3 == -1) {
              activateWithClick(iFocus);
            } else if (const MenuControl* target = Control(c->TypeParam3); target && target->bActive) {
              activateWithClick(c->TypeParam3);
            }
            break;
          case MENU_BUTTON: activateWithClick(iFocus); break;
          case MENU_CHECKBOX:
          case MENU_CHECKSCROLL:
            // Enter does nothing while the left button is down, so key and mouse do not both
            // toggle the box. A check with a scroll toggles only if its TypeParam4 is 1.
            if (Received.bLeftButton || (type == MENU_CHECKSCROLL && c->TypeParam4 != 1)) break;
            c->iValue = c->iValue == 1 ? 0 : 1;
            activateWithClick(iFocus);
            break;
          // Enter on a bar activates it and leaves its value.
          case MENU_HSCROLLBAR: activateWithClick(iFocus); break;
          default: break;
        }
        break;
      case 17: MoveFocus(1); break;
      case 18: MoveFocus(-1); break;
      case 19:
        if (type == MENU_HSCROLLBAR) {
          c->iValue = std::max(0, c->iValue - 1);
          Activate(iFocus);
        } else if (type == MENU_EDITTEXT) {
          c->iValue = std::max(0, c->iValue - 1);
        } else if (type == MENU_CHECKSCROLL) {
          // A check with a scroll keeps its on or off state in iValue and its amount in iValue2,
          // between TypeParam1 and TypeParam2. A plain bar runs from 0 to TypeParam1 in iValue.
          c->iValue2 = std::max(c->TypeParam1, c->iValue2 - 1);
          Activate(iFocus);
        }
        break;
      case 20:
        if (type == MENU_HSCROLLBAR) {
          c->iValue = std::min(c->TypeParam1, c->iValue + 1);
          Activate(iFocus);
        } else if (type == MENU_EDITTEXT) {
          c->iValue = std::min(length, c->iValue + 1);
        } else if (type == MENU_CHECKSCROLL) {
          c->iValue2 = std::min(c->TypeParam2, c->iValue2 + 1);
          Activate(iFocus);
        }
        break;
      case 21:
        if (type == MENU_EDITTEXT && c->iValue < length)
          std::memmove(c->szText + c->iValue, c->szText + c->iValue + 1, static_cast<size_t>(length - c->iValue));
        break;
      case 22:
      case 23:
        if (type == MENU_HSCROLLBAR) {
          c->iValue = key == 22 ? 0 : c->TypeParam1;
          Activate(iFocus);
        } else if (type == MENU_CHECKSCROLL) {
          c->iValue2 = key == 22 ? c->TypeParam1 : c->TypeParam2;
          Activate(iFocus);
        }
        break;
      case 24:
      case 25: break;
      default:
        // Control characters are never typed into a text. A setting's text is kept
        // between quotes in the preferences file, so it could not hold one.
        if (key < 32 || (key == '"' && c && c->lpTextVariable)) break;
        if (type == MENU_EDITTEXT) {
          if (key == ' ' && c->iValue == 0) break;
          // TypeParam1 is the most characters the edit takes; it must leave room in szText for the
          // final zero.
          if (length >= c->TypeParam1) break;
          // Typing B into "ACD" with the cursor at 1 first moves "CD" and the zero one place
          // right, then writes B and sets the cursor to 2.
          std::memmove(c->szText + c->iValue + 1, c->szText + c->iValue, static_cast<size_t>(length - c->iValue + 1));
          c->szText[c->iValue++] = static_cast<char>(key);
          if (c->iEffect == EFFECT_MODIFYVARIABLE) Activate(iFocus);
        } else if (type == MENU_LONGEDIT) {
          if (length >= c->TypeParam1) break;
          c->szText[length] = static_cast<char>(key);
          c->szText[length + 1] = 0;
          if (c->iEffect == EFFECT_MODIFYVARIABLE) Activate(iFocus);
        }
        break;
    }
  // The list linked to an edit chooses the row that reads as the edit does.
  if (!taken && type == MENU_EDITTEXT && (key == 8 || key == 21 || key >= 32) && c->TypeParam2 >= 0 &&
      c->TypeParam2 == lpLists->ControlIndex()) {
    // A text that matches no row drops the choice to -1, which counts as a change and sounds too.
    const int before = lpLists->Row();
    lpLists->ChooseRowByText(c->szText);
    if (lpLists->Row() != before) PlayMenuSound(SOUND_LIST);
  }
  // When several active controls share the key, the one with the highest index stays activated.
  for (int i = 0; i < MENU_NB_CONTROLS; ++i) {
    const MenuControl* k = Control(i);
    if (k && k->bActive && k->KeyValue == key) {
      Activate(i);
      // Only a key still held has its release to come, in the game; a key tapped and
      // already released here leaves nothing for the game to ignore.
      if (k->iEffect == EFFECT_RESUME && Received.bKeyPressed) bResumeByShortcut = 1;
    }
  }
}

void cMenus::HandleInput() {
  bool newDoubleClick = false;
  // The control under the mouse is latched at the press and kept while iPressed is set, so a later
  // release is judged against where the press began.
  if ((Received.bLeftButton || Received.bDoubleClick) && iPressed == -1) {
    iPressed = Hover.iHover;
    if (Received.bDoubleClick) {
      iDoubleClicked = Hover.iHover;
      // This is true only in the call that latches the press, so a double click held down toggles
      // a box once.
      newDoubleClick = Hover.iHover != -1;
    }
  }
  // Only a press over nothing drops the focus: a press held and dragged off its control
  // keeps it.
  const bool leftPress = Received.bLeftButton && !bLeftButtonBefore;
  bLeftButtonBefore = Received.bLeftButton;
  if (leftPress && Hover.iHover == -1 && Hover.iHoverRow == -1 && Hover.iHoverArrow == -1 && Hover.iHoverChoice == -1 &&
      Hover.iHoverTeam == -1)
    SetFocus(-1);
  lpLists->HandleInput();
  lpLobby->HandleInput();
  lpEncyclopedia->HandleInput();
  const int mx = Received.iMouseX, my = Received.iMouseY;
  MenuControl* h = Control(Hover.iHover);
  // The right button switches the control on and sets its amount straight from the mouse position,
  // again at each call while it is held.
  if (h && h->iType == MENU_CHECKSCROLL && Received.bRightButton) {
    h->iValue = 1;
    SetFocus(Hover.iHover);
    Activate(Hover.iHover);
    iRightDrag = Hover.iHover;
    const int stem = PictureWidth(PIC_STEM);
    // A missing picture has width 0 and would divide by zero. With a range of 10 to 50 and a stem
    // of 200, a mouse 50 pixels past x0 gives 10 + 40 * 50 / 200 = 20.
    if (stem > 0)
      h->iValue2 = h->TypeParam1 + (h->TypeParam2 - h->TypeParam1) * std::min(stem, std::max(0, mx - h->x0)) / stem;
  }
  // From here on the mouse must be on the control where the press or the double click began.
  if (!h || (Hover.iHover != iPressed && Hover.iHover != iDoubleClicked)) return;
  const bool released = !Received.bLeftButton;
  const bool onLabel = mx >= h->x0 && mx <= h->x1 && my >= h->y0 && my <= h->y1;
  switch (h->iType) {
    case MENU_BUTTON:
      // A button acts at the release, so moving off it before letting go cancels the click.
      if (released) {
        Activate(Hover.iHover);
        PlayMenuSound(SOUND_CLICK);
      }
      break;
    case MENU_EDITTEXT: {
      SetFocus(Hover.iHover);
      if (!Received.bLeftButton) break;
      const int length = static_cast<int>(std::strlen(h->szText));
      // The text starts 40 pixels after the label, and the cursor goes behind the character
      // clicked. With x1 at 100 and steps of 10 pixels, a click at 165 passes 150 and 160, stops
      // at 170 and gives 3. A click on the label puts the cursor at the end.
      if (mx > h->x1 && lpPolices[kFontNormal]) {
        int i = 0, left = h->x1 + 40;
        while (i < length && left < mx)
          left += lpPolices[kFontNormal]->LargeurCaractere(static_cast<BYTE>(h->szText[i++])) + 2;
        h->iValue = std::max(0, i);
      } else {
        h->iValue = length;
      }
      break;
    }
    case MENU_LONGEDIT: SetFocus(Hover.iHover); break;
    case MENU_CHECKBOX:
    case MENU_CHECKSCROLL: {
      SetFocus(Hover.iHover);
      const bool canToggle = h->iType == MENU_CHECKBOX || h->TypeParam4 == 1;
      // The label toggles on a double click, while it is still held; the mark beside it toggles on
      // the release of a single one.
      if (onLabel && newDoubleClick) {
        if (h->iType == MENU_CHECKBOX || canToggle) {
          h->iValue = h->iValue == 1 ? 0 : 1;
          Activate(Hover.iHover);
        }
      } else if (!onLabel && released && canToggle && Hover.iHover == iPressed) {
        h->iValue = h->iValue == 1 ? 0 : 1;
        Activate(Hover.iHover);
        PlayMenuSound(SOUND_CLICK);
      }
      break;
    }
    case MENU_HSCROLLBAR: {
      SetFocus(Hover.iHover);
      const int knob = PictureHeight(PIC_DRAG);
      const int span = iTrackEnd - iTrackStart;
      const int arrowH = PictureHeight(PIC_LEFT);
      const bool rowOk = my >= h->y1 - 1 && my <= h->y1 - 1 + arrowH;
      const bool onLeftArrow = rowOk && mx >= iTrackStart - PictureWidth(PIC_LEFT) && mx <= iTrackStart;
      const bool onRightArrow = rowOk && mx >= iTrackEnd && mx <= iTrackEnd + PictureWidth(PIC_RIGHT);
      // The arrows lie in the track's 10-pixel margins: a press on an arrow is the
      // arrow's step, never a jump of the value to an end of the track.
      if (Received.bLeftButton && span > 0 && !onLeftArrow && !onRightArrow && mx >= iTrackStart - 10 &&
          mx <= iTrackEnd + 10 && my >= h->y1 && my <= h->y1 + knob) {
        // The mouse is first held to the track, so its margins give the end values. On a track
        // from 100 to 300 with a maximum of 50, a mouse at 160 gives 60 * 50 / 200 = 15.
        const int x = std::min(iTrackEnd, std::max(iTrackStart, mx)) - iTrackStart;
        h->iValue = static_cast<int>(std::lround(static_cast<double>(x) * h->TypeParam1 / span));
        Activate(Hover.iHover);
      } else if (released) {
        // An arrow changes the value by one when the button is let go, not while it is held.
        if (onLeftArrow) {
          h->iValue = std::clamp(h->iValue - 1, 0, h->TypeParam1);
          Activate(Hover.iHover);
        } else if (onRightArrow) {
          h->iValue = std::clamp(h->iValue + 1, 0, h->TypeParam1);
          Activate(Hover.iHover);
        }
      }
      break;
    }
    default: break;
  }
}
