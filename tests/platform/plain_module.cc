// A module whose state shows whether it was really unloaded.

extern "C" int COUNT_CALLS() {
  static int calls = 0;
  return ++calls;
}
