#include "core/Erreur.h"

#include <cstdio>
#include <cstdlib>

void WriteLog(const char* text) {
  if (!text) return;
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void LogException(const char* text) { std::fprintf(stderr, "Exception: %s\n", text ? text : ""); }

void LogFatal() { std::fputs("Fatal error\n", stderr); }

void FatalError() { std::exit(1); }

const char* ThrowText(const char* message) { return message; }

void InitErreur() {}
void CloseErreur() {}
