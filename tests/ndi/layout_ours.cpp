// Our declarations of the runtime's layout, as named numbers.
#include "LayoutFields.h"
#include "NDIRuntime.h"

namespace ndi_layout {

std::vector<Field> Ours()
{
    std::vector<Field> f;
#define SLOT(ours, theirs) f.push_back({"table." #ours, (long long)offsetof(NDIlib_runtime, ours)});
    NDI_LAYOUT_SLOTS(SLOT)
#undef SLOT
    f.push_back({"sizeof table", (long long)sizeof(NDIlib_runtime)});
#define MEMBER(type, ours, theirs) f.push_back({#type "." #ours, (long long)offsetof(type, ours)});
    NDI_LAYOUT_MEMBERS(MEMBER)
#undef MEMBER
#define SIZE(type) f.push_back({"sizeof " #type, (long long)sizeof(type)});
    NDI_LAYOUT_STRUCTS(SIZE)
#undef SIZE
#define VALUE(name) f.push_back({#name, (long long)(name)});
    NDI_LAYOUT_VALUES(VALUE)
#undef VALUE
    return f;
}

} // namespace ndi_layout
