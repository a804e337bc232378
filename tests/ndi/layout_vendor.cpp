// The vendor's layout of the runtime, from its own headers, as named numbers.
#include "LayoutFields.h"
#include "Processing.NDI.Lib.h"

namespace ndi_layout {

std::vector<Field> Vendors()
{
#define NDI_LAYOUT_TABLE NDIlib_v3
#define NDI_LAYOUT_PICK(ours, theirs) theirs
#include "LayoutCollect.inc"
}

} // namespace ndi_layout
