// The one place where the program wires the services that lower libraries ask of
// higher ones (core/Service.h): each service's implementation is installed here at
// start.
#pragma once

// Installs every service of the program.
void InstallServices();
// Reports every service slot left empty with a trace line, then throws a text naming
// them; nothing when all are installed.
void CheckServices();
