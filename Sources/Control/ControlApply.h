// Setting a camera to a record: the rows REVERT of each page and the settings
// write-back visit, in their orders, the steps (commands) that bring a camera
// from what it holds to the record, the rows whose values are out of range,
// and the write-back's progress marks.
#pragma once

#include "ControlEncoding.h"

#include <vector>

// REVERT of each page and the settings write-back.
enum class ApplyOrder { BasicRevert, PictureRevert, AdvancedRevert, ColorRevert, WriteBack };

struct ApplyStep {
    const ControlRow* row = nullptr;
    ControlCommands commands;
};

// The steps that bring a camera holding CURRENT to TARGET, in the order of
// ORDER: one per row whose value differs (FORCE: every row, for the
// write-back) and for which commands exist. The write-back also sends the
// near limit only between equal lens models, the image flip only when it
// differs, the focus position only in manual focus, and the zoom and pan/tilt
// positions always. A step is done when the camera accepted all its commands;
// the caller then copies the row's members into its record (ControlCopy).
std::vector<ApplyStep> StepsToApply(ApplyOrder order, const MyCameraInfo& target, const MyCameraInfo& current,
                                    bool force = false);
// The rows ORDER visits, in its order.
std::vector<const ControlRow*> ApplyOrderRows(ApplyOrder order);
// The rows ORDER would set (as StepsToApply chooses them) whose values in
// TARGET are out of range for a camera whose record is CURRENT, in the
// order's order.
std::vector<const ControlRow*> ControlRowsOutOfRange(ApplyOrder order, const MyCameraInfo& target,
                                                     const MyCameraInfo& current, bool force = false);
// The write-back's progress (0 to 100) once ROW's step is done, whether or
// not it sent anything, -1 when the write-back shows none after it (the gain
// limit's 23 is shown only when the gain limit was sent).
int WriteBackProgress(const ControlRow& row);
