// Our declarations of the runtime's layout, as named numbers.
#include "LayoutFields.h"
#include "NDIRuntime.h"

namespace ndi_layout {

std::vector<Field> Ours()
{
#define NDI_LAYOUT_TABLE NDIlib_runtime
#define NDI_LAYOUT_PICK(ours, theirs) ours
#include "LayoutCollect.inc"
}

} // namespace ndi_layout
