// Feeds arbitrary bytes to the inquiry reader. Besides crashes and sanitizer reports it checks one property: what
// the reader left in the fields, written and read back, gives the same values (a text of XML white space alone
// comes back empty, as the format says).

#include "file/InquiryReader.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/LumoraError.h"

#include <QApplication>
#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QApplication> application;
std::unique_ptr<AnfrageNotebook> notebook;

bool isXmlSpace(const QString& text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            return false;
        }
    }
    return true;
}

QStringList values(bool blanksAsEmpty)
{
    QStringList result;
    for (const FieldSpec& entry : fieldSpecs()) {
        const QWidget* field = notebook->field(QString::fromLatin1(entry.name));
        if (entry.kind == FieldKind::CheckBox || entry.kind == FieldKind::RadioButton) {
            result << (fieldChecked(field) ? QStringLiteral("Ja") : QStringLiteral("Nein"));
        } else {
            const QString text = fieldText(field);
            result << (blanksAsEmpty && isXmlSpace(text) ? QString() : text);
        }
    }
    return result;
}

LoadResult load(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadInquiry(*notebook, buffer);
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    application = std::make_unique<QApplication>(*argc, *argv);
    notebook = std::make_unique<AnfrageNotebook>();
    // Qt's own globals, made while the application starts, are destroyed before ours would be: end first.
    std::atexit([] {
        notebook.reset();
        application.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    notebook->ResetFields();
    try {
        load(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const LumoraError&) {
        // Errors are what much of the input deserves; the fields hold what was applied before.
    }
    const QStringList expected = values(true);
    const QByteArray written = InquiryXml(*notebook);
    notebook->ResetFields();
    try {
        if (load(written).outcome != LoadResult::Outcome::Read) {
            std::fprintf(stderr, "written file not read as an inquiry\n");
            std::abort();
        }
    } catch (const LumoraError& error) {
        std::fprintf(stderr, "written file refused: %s\n", error.what());
        std::abort();
    }
    if (values(false) != expected) {
        std::fprintf(stderr, "values changed by writing and reading:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}
