// A libebur128 with none of its functions, put first on the library path of a test: the program
// then finds the loudness meter's library but cannot use it, as where it is missing or too old.
extern "C" int tolvani_no_loudness_meter()
{
    return 0;
}
