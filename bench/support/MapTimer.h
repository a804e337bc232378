// The time from starting a program to its window on the screen, as the X
// server reports it, and where the program to start lies: the benchmarks of
// the station's start-up.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Xlib's display, without Xlib's macros (None, Status ...) in every file that
// includes this.
typedef struct _XDisplay Display;

// The folder of the running program: the station's programs lie beside it.
std::string ProgramDir();

// Milliseconds from exec of PROGRAM (ENV set in the child, its output
// dropped) to the MapNotify of its window whose name contains TITLE; -1 when
// it did not map within 20 s. The program is stopped afterwards.
double MsToMapped(Display* display, const std::string& program,
                  const std::vector<std::pair<std::string, std::string>>& env, const char* title);
