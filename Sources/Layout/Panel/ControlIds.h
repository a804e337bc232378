// The window ids of the control table's rows on the control pages: per row
// key, the id N of the row's control (toggles and step rows: their base id)
// and the id of its label, without the page's offset. A page numbers a row's
// controls from N (label N-1, control N, value box N+1, choices N+1 and N+2,
// step buttons after the box; MyControlTabBase.h), and finds the row of an
// event's control or label here. The write-back's positions have no ids.
#pragma once

#include "ControlTable.h"

// The id of KEY's control; -1 when the row has no control.
int ControlIdOf(ControlKey key);
// The id of KEY's row label; -1 when the row has none.
int LabelIdOf(ControlKey key);

// The row of PAGE whose control (or, for toggles and step rows, one of whose
// buttons) has ID; nullptr when none.
const ControlRow* FindControlRowById(ControlPage page, int id);
// The row of PAGE whose label has LABEL_ID; nullptr when none.
const ControlRow* FindControlRowByLabel(ControlPage page, int labelId);
