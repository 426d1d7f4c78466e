/*
 * Builds the tree of interface controls from the sections of IHM.INI and supplies small helpers to
 * load and draw pictures. DeclareChildren splits a list of section names and passes each to
 * DeclareNamedControl, which holds a Declaration guard while the control is made. The guards share
 * one stack of open section names and one running count, so nesting and total size are bounded
 * across the whole tree. A refused declaration leaves by exception through RefuseDeclaration.
 */
#include "ui/IhmControles.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Erreur.h"
#include "core/Fichier.h"
#include "core/IniFile.h"
#include "render/PakGraf.h"
#include "render/Screen.h"
#include "render/Sprite.h"

ControleSimple::ControleSimple(ControleConteneur* parent, int32_t type, RessourceControle* resource)
    : Controle(parent, type, resource, 0, 0, 0, 0, true) {
  SizeFromSprite(this);
}

Unit* LoadIhmSprite(const char* path) {
  {
    Fichier probe(path, FILE_FLAG_SEQUENTIAL_SCAN, true);
    if (!probe.bOpen) {
      WriteLog((std::string("LoadIhmSprite : ") + path + " missing\n").c_str());
      return nullptr;
    }
  }
  PakGraf pack(path);
  return new Unit(&pack);
}

void DrawPicture(const Unit* unit, int32_t frame, int32_t x, int32_t y) {
  if (!unit || frame < 0 || frame >= unit->iNbAtomes) return;
  AtomGraf* atom = unit->TabAtomes[frame];
  if (!atom || !atom->lpSurface || !lpScreen || !lpScreen->GetBackBuffer()) return;
  atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x - atom->Header.iHotX, y - atom->Header.iHotY,
                                  atom->dwAttributs);
}

void RefuseDeclaration(const std::string& text) {
  // Static, so the characters handed to ThrowText outlive the unwinding; the next refusal
  // overwrites them.
  static std::string thrown;
  thrown = text;
  WriteLog((thrown + "\n").c_str());
  throw ThrowText(thrown.c_str());
}

std::string KindFromResource(cIniFile& file, const std::string& name) {
  const int32_t number = file.GetInt(name.c_str(), "ressource", 0);
  const int32_t type = file.GetInt(std::to_string(number).c_str(), "type", 0);
  return " ([" + name + "] ressource = " + std::to_string(number) + ", of type " + std::to_string(type) + ")";
}

namespace {

// The sections being declared, outermost first, and the controls declared by the
// root's declaration so far: a section listed inside itself, or a tree that grows
// past any interface's size or depth, is a broken file, not a reason to run out of stack or
// memory.
std::vector<std::string> Declaring;
int32_t iNbDeclared = 0;
const int32_t kMaxControls = 4096;
const size_t kMaxDepth = 32;

struct Declaration {
  explicit Declaration(const char* section) {
    for (const std::string& outer : Declaring)
      if (outer == section) RefuseDeclaration(std::string("IHM.INI [") + section + "] : declared inside itself");
    // The count never falls when a guard ends: it totals controls, not depth. Number 4096 passes
    // and 4097 is refused.
    if (++iNbDeclared > kMaxControls) RefuseDeclaration(std::string("IHM.INI [") + section + "] : too many controls");
    if (Declaring.size() >= kMaxDepth) RefuseDeclaration(std::string("IHM.INI [") + section + "] : nested too deep");
    // Pushed last: a refusal above leaves the stack untouched, which matters because no destructor
    // runs for a guard whose constructor threw.
    Declaring.push_back(section);
  }
  ~Declaration() { Declaring.pop_back(); }
  Declaration(const Declaration&) = delete;
  Declaration& operator=(const Declaration&) = delete;
};

}  // namespace

Controle* DeclareNamedControl(ControleConteneur* container, cIniFile& file, const char* name) {
  Declaration declaring(name);
  return DeclareControleFromFile(container, file, name);
}

void DeclareChildren(ControleConteneur* container, cIniFile& file, const char* names) {
  const std::string list = names ? names : "";
  if (list.empty()) return;
  if (container->iType == CONTROLE_IHM) iNbDeclared = 0;  // a new tree
  int32_t count = 1;
  // Counts blanks, not names: "A  B" with two blanks reserves three slots for two children.
  for (char c : list) count += c == ' ';
  container->CreateChildList(count);
  size_t start = 0;
  // With "A B" the names start at 0 and 2, then start becomes 4, past the size of 3, and the loop
  // ends. A trailing blank gives one empty name, skipped below.
  while (start <= list.size()) {
    size_t end = list.find(' ', start);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(start, end - start);
    if (!name.empty()) DeclareNamedControl(container, file, name.c_str());
    start = end + 1;
  }
}
