#include "app/StartUp.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/NetworkLaunch.h"
#include "app/RunHooks.h"
#include "app/SarvekApp.h"
#include "app/SeededPlayer.h"
#include "app/Services.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/Fichier.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/IniVariables.h"
#include "core/Memoire.h"
#include "core/Options.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "frontend/MenuPreferences.h"
#include "insects/InsecteTypes.h"
#include "mission/LoadMission.h"
#include "net/LevelSetup.h"
#include "net/Lobby.h"
#include "net/Reseau.h"
#include "platform/display/V3a.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"
#include "platform/win/Profile.h"
#include "platform/win/Window.h"
#include "render/CacheDMF.h"
#include "render/Font.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "save/SaveLoad.h"
#include "sound/SoundKernel.h"
#include "sound/SoundManage.h"
#include "ui/Help.h"
#include "ui/Messages.h"
#include "world/Niveaux.h"

namespace {
// Each step of the program-level start and close is followed by its trace line.
void Trace(const char* step) {
  std::string line = std::string(step) + " : OK\n";
  WriteLog(line.c_str());
}

// The [VIDEO] settings of ZEDI.INI: the screen's driver and mode, and the videos-on flag.
void ReadVideoSettings() {
  cIniFile zedi("ZEDI.INI", nullptr, 1024);
  lpScreen->iDriver = zedi.GetIntDirect("VIDEO", "DRIVER", 0);
  lpScreen->iResolution = zedi.GetIntDirect("VIDEO", "RESOLUTION", 0);
  bVideosOn = zedi.GetIntDirect("VIDEO", "ANIMATION_VIDEO", 1) != 0;
}
}  // namespace

void NoteWhetherPicturesAreSeen() {
  // SARVEK_RENDER=buffer: a headless run that draws all the same, into its buffers only.
  const char* render = std::getenv("SARVEK_RENDER");
  const bool drawn = IsOffscreenRenderAsked() || (render && std::strcmp(render, "buffer") == 0);
  GetV3aHost().unwatched = IsHeadlessRun() && !drawn;
}

bool InitProgram(HINSTANCE, const char* commandLine) {
  try {
    InstallServices();
    CheckServices();
    InitPackMemoire();
    WriteLog("InitPackMemoire : OK\n\n");
    InitErreur();
    Trace("InitErreur");
    // A broken tuning file must stop the start here, with its reason; outside the
    // data folder that reason ("No game data") comes before any module's complaint
    // about a file it lacks.
    IniVariables.CheckValues();
    InitPack_cSoundKernel(lpWndSarvek ? lpWndSarvek->m_hWnd : nullptr);
    Trace("InitPack_cSoundKernel");
    InitSarvek(commandLine);
    Trace("InitSarvek");
  } catch (const char* text) {
    EndOnThrownText(text);
  } catch (const std::exception& e) {
    EndOnThrownText(e.what());
  }
  return true;
}

void InitSarvek(const char* commandLine) {
  try {
    if (FAILED(CoInitialize(nullptr))) throw ThrowText("InitSarvek : (FAILED(CoInitialize(NULL)))");
    Trace("CoInitialize");
    LoadMenuPreferences();
    Trace("LoadMenuPreferences");
    InitPackOptions(commandLine);
    Trace("InitPackOptions");
    InitPackScreen(lpWndSarvek ? lpWndSarvek->m_hWnd : nullptr);
    bLargeVideoMemory = GetFreeVideoMemory(DDSCAPS_LOCALVIDMEM) / 1024 / 1024 >= 12;
    InitPackSoundManage();
    Trace("InitPackSoundManage");
    InitPackSprite();
    InitPackSynchro();
    Trace("InitPackSynchro");
    InitPackReseau();
    Trace("InitPackReseau");
    // A skirmish plays on this first table: SARVEK_SEED fixes it for the skirmish that
    // SARVEK_SKIRMISH starts, so that two runs of one skirmish give the same world too.
    const char* seed = std::getenv("SARVEK_SEED");
    const char* skirmish = std::getenv("SARVEK_SKIRMISH");
    const bool network = lpReseau && lpReseau->bNetworkSession;
    if (seed && *seed && skirmish && *skirmish && !network)
      CreateRandomTableFromSeed(static_cast<unsigned int>(std::strtoul(seed, nullptr, 10)));
    else
      CreateRandomTable(network);
    Trace("CreateRandomTable");
    InitPackHelp();
    Trace("InitPackHelp");
    InitSender();
    InitPackMessages();
    Trace("InitPackMessages");
    ReadVideoSettings();
    lpScreen->InitModeEcran();
    Trace("InitModeEcran");
    InitPackFont();
    InitPackCacheDMF();
    Trace("InitPackCacheDMF");
    InitPackCacheTexture();
    WriteLog("InitPack CacheTexture : OK\n");
    InitPackS3DEngine();
    Trace("InitPackS3DEngine");
    InitPackNiveaux();
    Trace("InitPackNiveaux");
    InitPackSAVELOAD();
    Trace("InitPackSAVELOAD");
  } catch (const char* text) {
    LogException(text);
    throw;
  } catch (const std::exception& e) {
    LogException(e.what());
    throw;
  }
}

void CloseSarvek() {
  ShowCursor(TRUE);
  ClosePackSAVELOAD();
  Trace("ClosePackSAVELOAD");
  ClosePackNiveaux();
  Trace("ClosePackNiveaux");
  // A network game's set-up goes before the engine: its reinforcement branches hold
  // models and lights of the engine's scene.
  DeleteLevelSetup();
  S3DEngine_UnloadData3D();
  Trace("UnloadData3D");
  ClosePackCacheTexture();
  Trace("ClosePackCacheTexture");
  ClosePackS3DEngine();
  Trace("ClosePackS3DEngine");
  ClosePackCacheDMF();
  Trace("ClosePackCacheDMF");
  FreeRandomTable();
  Trace("FreeRandomTable");
  ClosePackFont();
  Trace("ClosePackFont");
  ClosePackMessages();
  WriteLog("ClosePackMessages: OK\n");
  CloseSender();
  ClosePackHelp();
  Trace("ClosePackHelp");
  ClosePackInterfaceKendro();
  Trace("ClosePackInterfaceKendro");
  ClosePackReseau();
  Trace("ClosePackReseau");
  ClosePackSoundManage();
  Trace("ClosePackSoundManage");
  ClosePackSynchro();
  Trace("ClosePackSynchro");
  ClosePackSprite();
  Trace("ClosePackSprite");
  ClosePackScreen();
  Trace("ClosePackScreen");
  if (SaveMenuPreferences()) {
    Trace("SaveMenuPreferences");
  } else {
    WriteLog("SaveMenuPreferences : not written\n");
    // The settings of this run are lost: the player is told why (the log file may be as
    // unwritable as the settings), and the program still ends as it was asked to.
    const std::string& cause = LastProfileWriteError();
    const std::string text = "The settings could not be kept: " +
                             (cause.empty() ? std::string(".\\INI\\MenuPreferences.ini not written") : cause) +
                             ". The next run starts with the settings last kept.";
    MessageBox(nullptr, text.c_str(), "Les Vodizoz", MB_OK | MB_ICONWARNING);
  }
  CoUninitialize();
  Trace("CoUninitialize");
  ClosePack_cSoundKernel();
  Trace("ClosePack_cSoundKernel");
  ClosePackFichier();
  Trace("ClosePackFichier");
  ClosePackMemoire();
  Trace("ClosePackMemoire");
}

void EndOnThrownText(const char* text) {
  LogException(text);
  HWND owner = lpWndSarvek ? lpWndSarvek->m_hWnd : nullptr;
  MessageBox(owner, text, owner ? owner->title.c_str() : "Les Vodizoz", MB_OK | MB_ICONERROR);
  LogFatal();
  FatalError();
}

bool IsKnownLaunchArgument(const char* argument) {
  if (!argument || !*argument) return false;
  for (const char* p = argument; *p;) {
    if (p[0] != '/') return false;
    if (p[1] == 'F' || p[1] == 'M' || p[1] == 'P' || p[1] == '-') {
      p += 2;
    } else if (p[1] == '5' && p[2] == '8') {
      p += 3;
    } else {
      return false;
    }
  }
  return true;
}

const char* LaunchSwitchesText() {
  return "Switches (case-sensitive, anywhere on the line):\n"
         "  /M   straight to the mission: no videos and no menus\n"
         "  /F   missions start in the anthill view\n"
         "  /P   no prey and no predators spawn\n"
         "  /58  allows the debug console\n"
         "  /-   turns automatic saving off\n";
}

int CheckLaunchArguments(int argc, char** argv, FILE* out, FILE* err) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i] ? argv[i] : "";
    if (argument == "--help" || argument == "-h") {
      std::fputs(LaunchSwitchesText(), out);
      return 2;
    }
  }
  // Every unknown argument is named, then the known switches once.
  bool unknown = false;
  for (int i = 1; i < argc; ++i) {
    if (IsKnownLaunchArgument(argv[i])) continue;
    std::fprintf(err, "Unknown switch \"%s\", ignored.\n", argv[i] ? argv[i] : "");
    unknown = true;
  }
  if (unknown) std::fputs(LaunchSwitchesText(), err);
  return -1;
}

void ParseLaunchOptions(const char* commandLine) {
  bStraightToMission = 0;
  bMissionsStartUnderground = 0;
  bDebugConsoleAllowed = 0;
  // A switch may stand anywhere, even inside a word; letters are case-sensitive.
  for (const char* p = commandLine ? commandLine : ""; *p; ++p) {
    if (*p != '/') continue;
    switch (p[1]) {
      case 'F': bMissionsStartUnderground = 1; break;
      case 'M': bStraightToMission = 1; break;
      case 'P': bPreysAndPredators = 0; break;
      case '-': bAutomaticSave = 0; break;
      case '5':
        if (p[2] == '8') bDebugConsoleAllowed = 1;
        break;
    }
  }
  ShowCursor(FALSE);
  try {
    if (StartHeadlessNetworkGame()) {
      // The environment chose a network game: its mission is pushed.
    } else if (bStraightToMission) {
      i_LocalOptionLancement = bMissionsStartUnderground ? 0 : 1;
      StartSkirmishFromEnvironment();
      StartOnNamedSave();
      PushState(STATE_MISSION);
    } else {
      i_LocalOptionLancement = 2;
      if (StartFromLobby()) {
        iNextPage = lpReseau && lpReseau->bHost ? InternetMasterPage : InternetGuestPage;
        PushState(STATE_MENU);
      } else {
        PushState(STATE_INTRO_VIDEOS);
      }
    }
  } catch (const char* text) {
    EndOnThrownText(text);
  } catch (const std::exception& e) {
    EndOnThrownText(e.what());
  }
}
