#include "app/MyApp.h"

#include "base/HeapTrim.h"

#include <clocale>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    // Text conversions follow the user's character set, so names outside ASCII survive the
    // toolkit; numbers keep the C formatting (only the character type is taken).
    std::setlocale(LC_CTYPE, "");
    Orv::keepHeapTop();
    // The dataset named at start-up, as the bytes the system gave: a file name is no text in
    // any particular encoding.
    if (argc > 1)
        MyApp::pathAtStart = argv[1];
    return wxEntry(argc, argv);
}
