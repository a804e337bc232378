// Which control of the control pages sends which command with which bytes:
// one table for the four pages (Basic, Picture, Advanced, Color) and for
// writing a whole record back to a camera, so that "slider N at position P"
// or "record value V" turns into the same bytes everywhere. Callers include
// this header, which includes the four that make up the table:
//
//   ControlRows.h      the rows, each named by a key, and the record members they read and write
//   ControlMappings.h  positions, values, texts and choices, mapping by mapping, and the range check
//   ControlEncoding.h  the commands of a row and the decoding of its inquiries' replies
//   ControlApply.h     REVERT and the settings write-back: their orders, steps and progress
#pragma once

#include "ControlApply.h"
#include "ControlEncoding.h"
#include "ControlMappings.h"
#include "ControlRows.h"
