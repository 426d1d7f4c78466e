// An interface root built from a small IHM.INI written into a fresh data folder, on a
// 640 x 480 headless screen, with the control manager's table filled.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/Chronos.h"
#include "core/IniFile.h"
#include "tests/render/DisplayFixture.h"
#include "ui/ControlManager.h"
#include "ui/Controle.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/Ihm.h"
#include "ui/Selection.h"
#include "world/IconizedObject.h"
#include "world/TheCamps.h"

// A flying icon the selection takes: that of a shown object of the player's camp with
// a group's icon.
struct SelectableIcon {
  struct Object : C_ICONIZED_OBJECT {
    Object() {
      Camp = CampJoueur;
      IconType = ICON_GROUP;
    }
  } object;
  IconeVolante icon{nullptr, CONTROLE_ICONE_VOLANTE, 0, &object};
};

class IhmTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenScreen(0);
    C_CONTROL_MANAGER_InitPack();
    IconsAssociations_InitPack();
    C_SELECTION_InitPack();
    SetGameTime(0);
    SetMousePosition(0, 0);
  }
  void TearDown() override {
    ClosePackIHM();
    C_SELECTION_ClosePack();
    C_CONTROL_MANAGER_InitPack();
    DisplayTest::TearDown();
  }
  // Writes the interface files and starts the interface from them.
  void Start(const std::string& ihmIni, const std::string& trad = "") {
    folder.Write("INI/IHM.INI", Crlf(ihmIni));
    if (!trad.empty()) folder.Write("INI/IHM_TRAD.INI", Crlf(trad));
    InitPackIHM();
  }
  // The same with the rows of the table as the test left them: the start without its
  // first step, which fills the table.
  void Build(const std::string& ihmIni, const std::string& trad = "") {
    folder.Write("INI/IHM.INI", Crlf(ihmIni));
    if (!trad.empty()) folder.Write("INI/IHM_TRAD.INI", Crlf(trad));
    ihm = new Ihm;
    cIniFile file("IHM.INI", nullptr, 0);
    ihm->LoadRessources(file);
    ihm->SetFromFile(file, "ihm");
  }
  // A solid image pack of one w x h picture.
  void Pack(const std::string& path, int w, int h, WORD colour, int hotX = 0, int hotY = 0) {
    PackImage image = Solid(w, h, colour);
    image.hotX = hotX;
    image.hotY = hotY;
    folder.Write(path, PackBytes({image}));
  }
  static void SetGameTime(int32_t ms) {
    Time.dwBegin = 1000;
    Time.dwCurrent = 1000 + static_cast<DWORD>(ms);
  }
  static void FillBack(WORD colour) {
    LPDIRECTDRAWSURFACE back = lpScreen->GetBackBuffer();
    for (int y = 0; y < back->Height(); ++y)
      for (int x = 0; x < back->Width(); ++x) back->SetPixel(x, y, colour);
  }
  static WORD Pixel(int x, int y) { return lpScreen->GetBackBuffer()->GetPixel(x, y); }
  static WORD Colour(int r, int g, int b) {
    lpScreen->SetCouleur(r, g, b);
    return lpScreen->wCouleur;
  }
};
