// The check boxes of the report lists, drawn by the toolkit's theme once for
// each state and size and kept as pictures. The theme draws a check mark
// from an icon: at each paint of a list it looked the icon up and decoded
// its vector drawing again, for every checked row.
#pragma once

#include <thread>

// Has every window draw its check boxes from the kept pictures. Safe to call
// more than once.
void UseCheckBoxPictures();

// The theme's check mark is a vector icon, and the picture library loads its
// vector decoder (a large library of its own) at the first such icon it
// decodes: on the GUI thread, at the first check box drawn. This loads it
// beforehand on a thread of its own, which the caller joins before the
// toolkit goes. Returns an empty thread where nothing needs loading.
std::thread LoadIconDecoderInBackground();
