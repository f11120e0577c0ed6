// The leak checker of sanitizer builds reads this hook: libraries SDL loads for a window (D-Bus
// under X11), and fontconfig's configuration once loaded, keep a few allocations for the life of
// the process, which are not ours to free.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libfontconfig.so\n";
}
