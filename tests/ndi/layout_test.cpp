// Our declarations of the NDI runtime (NDIRuntime.h) against the vendor's
// headers: every slot the station or the simulator calls, the table's size,
// the members and sizes of the structures and the enum values. Prints the
// whole comparison, one line per number.
#include "LayoutFields.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(RuntimeLayout, MatchesTheVendorsHeaders)
{
    const std::vector<ndi_layout::Field> ours = ndi_layout::Ours(), theirs = ndi_layout::Vendors();
    ASSERT_EQ(ours.size(), theirs.size());
    int differences = 0;
    for (size_t i = 0; i < ours.size(); i++) {
        ASSERT_EQ(ours[i].name, theirs[i].name);
        const bool same = ours[i].value == theirs[i].value;
        std::printf("%-48s ours %6lld  vendor %6lld  %s\n", ours[i].name.c_str(), ours[i].value, theirs[i].value,
                    same ? "ok" : "DIFFERENT");
        EXPECT_EQ(ours[i].value, theirs[i].value) << ours[i].name;
        differences += !same;
    }
    std::printf("%zu numbers compared, %d different\n", ours.size(), differences);
}

} // namespace
