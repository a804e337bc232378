// The check boxes of the report lists, drawn by the toolkit's theme once for
// each state and size and kept as pictures. The theme draws a check mark
// from an icon: at each paint of a list it looked the icon up and decoded
// its vector drawing again, for every checked row.
#pragma once

// Has every window draw its check boxes from the kept pictures. Safe to call
// more than once.
void UseCheckBoxPictures();
