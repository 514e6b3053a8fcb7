// Feeds arbitrary bytes to the RTF reader and lays the resulting document out. Inputs that lack the RTF header
// get it, so that every input reaches the parser. Run it with the seed corpus, the dictionary and the leak
// suppressions beside it:
//   export UBSAN_OPTIONS=halt_on_error=1 LSAN_OPTIONS=suppressions=fuzz/lsan.supp
//   build-fuzz/fuzz/fuzz_rtf -dict=fuzz/rtf.dict -max_total_time=600 fuzz-out/rtf fuzz/corpus/rtf
#include "help/RtfReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // QTextDocument's layout needs fonts, and so a GUI application; libFuzzer's own arguments are not Qt's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!rtf.startsWith("{\\rtf"))
        rtf.prepend("{\\rtf1 ");
    QTextDocument document;
    readRtf(rtf, &document);
    document.setTextWidth(240);
    document.size();
    return 0;
}
