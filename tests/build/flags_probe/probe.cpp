// Takes no input, keeps no state and returns zero.
int zarvoFlagsProbe() { return 0; }
