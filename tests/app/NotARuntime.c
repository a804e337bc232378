/* A shared library that is not an NDI runtime: it has no entry point. */
int tavlin_not_a_runtime(void)
{
    return 1;
}
