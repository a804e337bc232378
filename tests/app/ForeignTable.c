/* A library whose entry point returns a table of another layout: plain
   function pointers from the first byte on, as other runtimes have. */
#include <stddef.h>

static int foreign_initialize(void)
{
    return 0;
}

static void* foreign_table[64] = {(void*)foreign_initialize};

__attribute__((visibility("default"))) const void* NDIlib_v3_load(void)
{
    return foreign_table;
}
