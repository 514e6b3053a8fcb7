// Feeds arbitrary bytes to the RTF reader and lays the resulting document out. Inputs that lack the RTF header
// get it, so that every input reaches the parser. Besides crashes and sanitizer reports it checks two properties:
// the document lays out short of the layout's limit, and the text that reaches the document is valid UTF-16 without
// control characters other than the tab.
// Run it through fuzz/run, which seeds it with the instructions document and fuzz/corpus/rtf.
#include "help/RtfReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QGuiApplication> application;

bool isControl(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t') || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // QTextDocument's layout needs fonts, and so a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QGuiApplication>(*argc, *argv);
    // Qt's own globals, made while the application starts, are destroyed before ours would be: end first.
    std::atexit([] { application.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!rtf.startsWith("{\\rtf")) {
        rtf.prepend("{\\rtf1 ");
    }
    QTextDocument document;
    readRtf(rtf, &document);
    document.setTextWidth(240);
    // Qt's layout holds positions in 26.6 fixed point and gets no further than 8,388,607 pixels; the reader keeps a
    // document well short of that.
    if (const qreal height = document.size().height(); height >= 8388607) {
        std::fprintf(stderr, "document too tall to lay out: %.0f pixels\n", height);
        std::abort();
    }

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (!QStringView(text).isValidUtf16() || std::any_of(text.begin(), text.end(), isControl)) {
            std::fprintf(stderr, "paragraph with invalid text: %s\n", qPrintable(text.toUtf8().toHex(' ')));
            std::abort();
        }
    }
    return 0;
}
