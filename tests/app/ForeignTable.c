/* A library with the entry point whose table leaves the slots the station
   calls empty: only the first one is filled. Calling through it would jump to
   address zero. */
#include <stddef.h>

static int foreign_initialize(void)
{
    return 0;
}

static void* foreign_table[86] = {(void*)foreign_initialize};

__attribute__((visibility("default"))) const void* NDIlib_v3_load(void)
{
    return foreign_table;
}
