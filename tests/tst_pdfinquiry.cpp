#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "ToolRun.h"

#include "app/QtPrompts.h"
#include "app/uFrmLumora.h"
#include "file/InquiryPdf.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "inquiry/Inquiry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMetaEnum>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

const QString full = QStringLiteral(LUMORA_FIXTURES "/inquiry/full.xml");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Run
{
    int status = -1;
    QByteArray out;
};

// A program of the system, or status -1 when it is missing or did not end within two minutes.
Run runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput() + process.readAllStandardError()};
}

// The pages of a PDF as pictures, at a resolution that shows every line of the printout.
QList<QImage> renderPages(const QString& pdf, const QString& prefix)
{
    if (runProgram(QStringLiteral("pdftoppm"), {"-r", "60", "-png", pdf, prefix}).status != 0) {
        return {};
    }
    QList<QImage> pages;
    const QFileInfo start(prefix);
    const QStringList names =
        QDir(start.absolutePath()).entryList({start.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        pages.append(QImage(start.absoluteDir().filePath(name)));
    }
    return pages;
}

QString pdfDate(const QDateTime& moment)
{
    const int minutes = std::abs(moment.offsetFromUtc()) / 60;
    return QStringLiteral("D:%1%2%3'%4'")
        .arg(moment.toString(QStringLiteral("yyyyMMddHHmmss")))
        .arg(QChar(moment.offsetFromUtc() < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray streamBytes(QPDFObjectHandle stream)
{
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_all);
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
}

// The inquiry a PDF carries, read as the program reads it.
QByteArray carried(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return InquiryPdf::embeddedInquiry(file, pdf).value_or(QByteArray());
}

} // namespace

// A PDF that carries its inquiry: written by lumora-tool pdf --embed and "Als PDF speichern…", read back by
// lumora-tool json and the window's Open.
class TestPdfInquiry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolEmbedsTheSavedFile();
    void pagesAsWithoutEmbed();
    void pdfA3Keys();
    void pdfA1bPassesPreflight();
    void pdfWithoutCrossReferencesGivesItsInquiry();
    void refusedPdfs_data();
    void refusedPdfs();
    void windowOpensPdfWithoutBindingIt();
    void windowSavesPdfCopy();
    void pdfCopyNeverOverTheInquiry_data();
    void pdfCopyNeverOverTheInquiry();
    void pdfCopySavesUnsavedInputFirst();
    void shortcutIsNoStandardKey();
    void fileDialogsOfferPdfs();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QString m_embedded; // full.xml printed with --embed
};

void TestPdfInquiry::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_embedded = path(QStringLiteral("embedded.pdf"));
    const ToolRun run = runTool({"pdf", "--embed", full, m_embedded});
    QVERIFY2(run.status == 0, qPrintable(run.err));
}

void TestPdfInquiry::toolEmbedsTheSavedFile()
{
    // The full inquiry is a file as the program saves it: its bytes are what the PDF carries.
    Inquiry inquiry;
    QVERIFY(LoadInquiryFile(inquiry, full).outcome == LoadResult::Outcome::Read);
    QCOMPARE(inquiryXml(inquiry), readAll(full));

    const Run list = runProgram(QStringLiteral("pdfdetach"), {"-list", m_embedded});
    QCOMPARE(list.status, 0);
    QVERIFY2(list.out.contains("1: anfrage.xml"), list.out.constData());
    const QString saved = path(QStringLiteral("detached.xml"));
    QCOMPARE(runProgram(QStringLiteral("pdfdetach"), {"-save", "1", "-o", saved, m_embedded}).status, 0);
    QCOMPARE(readAll(saved), readAll(full));

    const ToolRun fromPdf = runTool({"json", m_embedded});
    QCOMPARE(fromPdf.status, 0);
    QCOMPARE(fromPdf.out, runTool({"json", full}).out);
}

void TestPdfInquiry::pagesAsWithoutEmbed()
{
    const QString plain = path(QStringLiteral("plain.pdf"));
    QCOMPARE(runTool({"pdf", full, plain}).status, 0);
    const QList<QImage> expected = renderPages(plain, path(QStringLiteral("plain")));
    const QList<QImage> pages = renderPages(m_embedded, path(QStringLiteral("embedded")));
    QCOMPARE(pages.size(), 7);
    QCOMPARE(pages.size(), expected.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QVERIFY2(pages[i] == expected[i], qPrintable(QStringLiteral("page %1").arg(i + 1)));
    }
}

// What PDF/A-3b asks of an associated file, looked at key by key: Preflight knows only PDF/A-1b.
void TestPdfInquiry::pdfA3Keys()
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(m_embedded).constData());
    QPDFObjectHandle root = pdf.getRoot();

    QPDFObjectHandle associated = root.getKey("/AF");
    QVERIFY(associated.isArray());
    QCOMPARE(associated.getArrayNItems(), 1);
    QPDFObjectHandle fileEntry = associated.getArrayItem(0);
    QVERIFY(fileEntry.isIndirect());
    QCOMPARE(fileEntry.getKey("/Type").getName(), std::string("/Filespec"));
    QCOMPARE(fileEntry.getKey("/AFRelationship").getName(), std::string("/Source"));
    QCOMPARE(fileEntry.getKey("/F").getUTF8Value(), std::string("anfrage.xml"));
    QCOMPARE(fileEntry.getKey("/UF").getUTF8Value(), std::string("anfrage.xml"));
    // The same file entry is the document's embedded file, where readers list attachments.
    auto named = QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFile("anfrage.xml");
    QVERIFY(named);
    QCOMPARE(named->getObjectHandle().getObjGen(), fileEntry.getObjGen());

    QPDFObjectHandle stream = fileEntry.getKey("/EF").getKey("/F");
    QVERIFY(stream.isStream());
    QPDFObjectHandle dict = stream.getDict();
    QCOMPARE(dict.getKey("/Type").getName(), std::string("/EmbeddedFile"));
    QCOMPARE(dict.getKey("/Subtype").getName(), std::string("/text/xml"));
    QCOMPARE(QString::fromStdString(dict.getKey("/Params").getKey("/ModDate").getUTF8Value()),
             pdfDate(QFileInfo(full).lastModified()));
    QCOMPARE(dict.getKey("/Params").getKey("/Size").getIntValue(), QFileInfo(full).size());
    QCOMPARE(streamBytes(stream), readAll(full));

    QPDFObjectHandle metadata = root.getKey("/Metadata");
    QVERIFY(!metadata.getDict().hasKey("/Filter"));
    const QByteArray xmp = streamBytes(metadata);
    QVERIFY2(xmp.contains("pdfaid:part=\"3\""), xmp.constData());
    QVERIFY(xmp.contains("pdfaid:conformance=\"B\""));

    // Every stream ends with an end of line before its keyword endstream.
    const QByteArray bytes = readAll(m_embedded);
    int streams = 0;
    for (qsizetype at = bytes.indexOf("endstream"); at >= 0; at = bytes.indexOf("endstream", at + 1)) {
        QVERIFY2(bytes[at - 1] == '\n' || bytes[at - 1] == '\r', qPrintable(QString::number(at)));
        ++streams;
    }
    QVERIFY(streams > 3);
    const Run check = runProgram(QStringLiteral("qpdf"), {"--check", m_embedded});
    QVERIFY2(check.status == 0, check.out.constData());
}

// Apache PDFBox's Preflight judges PDF/A-1b, the archive format of --pdfa; it knows no PDF/A-3.
void TestPdfInquiry::pdfA1bPassesPreflight()
{
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    const QString jars = QStringLiteral("/usr/share/java/");
    const QStringList classPath{"preflight.jar",       "pdfbox2.jar",          "fontbox2.jar", "xmpbox.jar",
                                "commons-logging.jar", "javax.activation.jar", "jaxb-api.jar"};
    if (java.isEmpty()) {
        QSKIP("Java is not installed (default-jre-headless)");
    }
    for (const QString& jar : classPath) {
        if (!QFile::exists(jars + jar)) {
            QSKIP(qPrintable(jar + " is not installed (libpdfbox2-java, libactivation-java, libjaxb-api-java)"));
        }
    }
    const QString archive = path(QStringLiteral("archiv.pdf"));
    QCOMPARE(runTool({"pdf", full, archive, "--pdfa"}).status, 0);
    QStringList paths;
    for (const QString& jar : classPath) {
        paths.append(jars + jar);
    }
    const auto preflight = [&java, &paths](const QString& pdf) {
        return runProgram(java, {"-cp", paths.join(u':'), "org.apache.pdfbox.preflight.Validator_A1b", pdf});
    };
    const Run archived = preflight(archive);
    QVERIFY2(archived.status == 0 && archived.out.contains("is a valid PDF/A-1b file"), archived.out.constData());

    // The PDF/A-3b copy differs from PDF/A-1b in what PDF/A-3 allows, and in nothing else Preflight looks at.
    const Run embedded = preflight(m_embedded);
    QList<QByteArray> errors = embedded.out.trimmed().split('\n').mid(1);
    for (QByteArray& error : errors) {
        error = error.trimmed();
    }
    std::sort(errors.begin(), errors.end());
    QCOMPARE(errors, (QList<QByteArray>{
                         "1.2.9 : Body Syntax error, EmbeddedFile entry is present in a FileSpecification dictionary",
                         "1.4.7 : Trailer Syntax error, EmbeddedFile entry is present in the Names dictionary",
                         "7.11.2 : Error on MetaData, part must be 1"}));
}

// A PDF cut off before its end (a copy that did not arrive whole), which lost the pointer to its cross-reference
// table, is read by scanning it from the start line by line, and still gives the inquiry it carries.
void TestPdfInquiry::pdfWithoutCrossReferencesGivesItsInquiry()
{
    const QByteArray whole = readAll(m_embedded);
    const QString cut = path(QStringLiteral("cut.pdf"));
    QVERIFY(writeAll(cut, whole.left(whole.lastIndexOf("startxref"))));
    const ToolRun run = runTool({"json", cut});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, runTool({"json", full}).out);
}

void TestPdfInquiry::refusedPdfs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err"); // %1: the file

    QTest::newRow("a PDF without inquiry")
        << "plain.pdf" << 1
        << "Die PDF-Datei %1 enthält keine Anfrage. Nur eine PDF-Datei, die mit \"Als PDF speichern…\" geschrieben "
           "wurde, trägt die Anfrage in sich.\n";
    QTest::newRow("damaged") << "damaged.pdf" << 2
                             << "Die Datei %1 kann nicht gelesen werden:\nSie ist keine lesbare PDF-Datei.\n";
    QTest::newRow("an attachment that unpacks to more than an inquiry can be")
        << "bomb.pdf" << 2
        << "Die Datei %1 kann nicht gelesen werden:\nDie eingebettete Anfrage ist größer als 64 MB.\n";
}

void TestPdfInquiry::refusedPdfs()
{
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, err);

    const QString pdf = path(file);
    if (file == u"plain.pdf") {
        QCOMPARE(runTool({"pdf", full, pdf}).status, 0);
    } else if (file == u"damaged.pdf") {
        QVERIFY(writeAll(pdf, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\nnothing of a PDF follows\n"));
    } else {
        // 65 MB of one letter, compressed to a few kilobytes in place of the inquiry.
        QPDF bomb;
        bomb.processFile(QFile::encodeName(m_embedded).constData());
        QPDFObjectHandle stream = bomb.getRoot().getKey("/AF").getArrayItem(0).getKey("/EF").getKey("/F");
        stream.replaceStreamData(std::string(65 * 1024 * 1024, 'a'), QPDFObjectHandle::newNull(),
                                 QPDFObjectHandle::newNull());
        QPDFWriter writer(bomb, QFile::encodeName(pdf).constData());
        writer.write();
        QVERIFY(QFileInfo(pdf).size() < 1024 * 1024);
    }
    const ToolRun run = runTool({"json", pdf});
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, err.arg(QDir::toNativeSeparators(pdf)));
}

void TestPdfInquiry::windowOpensPdfWithoutBindingIt()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    prompts.openAnswers = {m_embedded};
    window.findChild<QAction*>(QStringLiteral("ffnen1"))->trigger();
    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(inquiryXml(window.pcAnfrage()->inquiry()), readAll(full));
    QCOMPARE(window.fileName(), QString());
    QVERIFY(!window.modified());
    QCOMPARE(window.windowTitle(), QStringLiteral("Anfragen an das Talvor[*]"));
    QVERIFY(window.statusBar()->currentMessage().contains(QDir::toNativeSeparators(m_embedded)));

    // Saving asks for an inquiry file's name and leaves the PDF as it is.
    const QByteArray pdfBefore = readAll(m_embedded);
    prompts.saveAnswers = {std::nullopt};
    window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    // Like a new inquiry, it starts from a proposed name of its own, never the PDF's.
    QCOMPARE(prompts.saveStarts.size(), 1);
    QVERIFY2(prompts.saveStarts.first().endsWith(QStringLiteral(".xml")), qPrintable(prompts.saveStarts.first()));
    QCOMPARE(readAll(m_embedded), pdfBefore);

    // The open dialog offers PDFs; a PDF that carries no inquiry is refused as a foreign file.
    const QString plain = path(QStringLiteral("open-plain.pdf"));
    QCOMPARE(runTool({"pdf", full, plain}).status, 0);
    prompts.openAnswers = {plain};
    window.findChild<QAction*>(QStringLiteral("ffnen1"))->trigger();
    // Then the completeness check of the emptied fields, as after any foreign file.
    QVERIFY(!prompts.errors.isEmpty());
    QVERIFY2(prompts.errors.first().startsWith(QStringLiteral("Die PDF-Datei ")), qPrintable(prompts.errors.first()));
    QCOMPARE(window.fileName(), QString());
}

void TestPdfInquiry::windowSavesPdfCopy()
{
    const QString inquiry = path(QStringLiteral("Klinikum Nord.xml"));
    QVERIFY(writeAll(inquiry, readAll(full)));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), inquiry});
    QAction* save = window.findChild<QAction*>(QStringLiteral("AlsPDFspeichern1"));
    QVERIFY(save);
    QCOMPARE(save->text(), QStringLiteral("Als &PDF speichern…"));

    const QString pdf = path(QStringLiteral("Klinikum Nord.pdf"));
    prompts.pdfSaveAnswers = {pdf};
    save->trigger();
    QCOMPARE(prompts.pdfSaveStarts, QStringList{pdf});
    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(carried(pdf), readAll(inquiry));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("PDF mit der Anfrage gespeichert: ") + QDir::toNativeSeparators(pdf));

    // A PDF that is there already is replaced only after the question.
    const QByteArray first = readAll(pdf);
    prompts.pdfSaveAnswers = {pdf};
    prompts.confirmAnswers = {false};
    save->trigger();
    QCOMPARE(prompts.confirmations, QStringList{QStringLiteral("Die Datei existiert schon. Soll sie überschrieben "
                                                               "werden?\r\n\r\n") +
                                                QDir::toNativeSeparators(pdf)});
    QCOMPARE(readAll(pdf), first);
}

void TestPdfInquiry::pdfCopyNeverOverTheInquiry_data()
{
    QTest::addColumn<QString>("answer"); // relative to the temporary folder
    QTest::newRow("the inquiry") << "Anfrage.xml";
    QTest::newRow("the inquiry under another name") << "sub/../Anfrage.xml";
    QTest::newRow("a link to the inquiry") << "link.pdf";
}

void TestPdfInquiry::pdfCopyNeverOverTheInquiry()
{
    QFETCH(QString, answer);
    const QString inquiry = path(QStringLiteral("Anfrage.xml"));
    QVERIFY(writeAll(inquiry, readAll(full)));
    QDir(m_dir.path()).mkpath(QStringLiteral("sub"));
    QFile::remove(path(QStringLiteral("link.pdf")));
    QVERIFY(QFile::link(inquiry, path(QStringLiteral("link.pdf"))));

    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), inquiry});
    prompts.pdfSaveAnswers = {path(answer)};
    prompts.confirmAnswers = {true};
    window.findChild<QAction*>(QStringLiteral("AlsPDFspeichern1"))->trigger();
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY(prompts.errors.first().endsWith(QStringLiteral("ist die Anfragedatei selbst: Sie wird nicht "
                                                           "überschrieben.")));
    QCOMPARE(readAll(inquiry), readAll(full));
}

void TestPdfInquiry::pdfCopySavesUnsavedInputFirst()
{
    const QString inquiry = path(QStringLiteral("Entwurf.xml"));
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Kassel"));
    QAction* save = window.findChild<QAction*>(QStringLiteral("AlsPDFspeichern1"));

    // Not saved: no PDF either.
    prompts.confirmAnswers = {false};
    save->trigger();
    QCOMPARE(prompts.pdfSaveStarts, QStringList());

    prompts.confirmAnswers = {true};
    prompts.saveAnswers = {inquiry};
    prompts.pdfSaveAnswers = {path(QStringLiteral("Entwurf.pdf"))};
    save->trigger();
    QCOMPARE(prompts.pdfSaveStarts, QStringList{path(QStringLiteral("Entwurf.pdf"))});
    QVERIFY(!window.modified());
    QVERIFY(readAll(inquiry).contains("Kassel"));
    QCOMPARE(carried(path(QStringLiteral("Entwurf.pdf"))), readAll(inquiry));
}

void TestPdfInquiry::shortcutIsNoStandardKey()
{
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    const QKeySequence keys = window.findChild<QAction*>(QStringLiteral("AlsPDFspeichern1"))->shortcut();
    QCOMPARE(keys, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    const QMetaEnum standardKeys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < standardKeys.keyCount(); ++i) {
        const auto key = QKeySequence::StandardKey(standardKeys.value(i));
        QVERIFY2(!QKeySequence::keyBindings(key).contains(keys), standardKeys.key(i));
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        QVERIFY2(action->objectName() == u"AlsPDFspeichern1" || !action->shortcuts().contains(keys),
                 qPrintable(action->objectName()));
    }
}

// The real dialogs: Open offers PDFs beside inquiry files; "Als PDF speichern…" offers PDF files and adds ".pdf".
void TestPdfInquiry::fileDialogsOfferPdfs()
{
    QtPrompts prompts;
    QStringList filters;
    QString suffix;
    QString title;
    const auto inspectNextDialog = [&filters, &suffix, &title] {
        QTimer::singleShot(0, [&filters, &suffix, &title] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog) {
                filters = dialog->nameFilters();
                suffix = dialog->defaultSuffix();
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
    };
    inspectNextDialog();
    QCOMPARE(prompts.openFileName(QString(), m_dir.path()), std::nullopt);
    QCOMPARE(filters, (QStringList{"Anfragen (*.xml *.pdf)", "Anfragedateien (*.xml)",
                                   "PDF-Dateien mit Anfrage (*.pdf)", "Alle (*.*)"}));

    inspectNextDialog();
    QCOMPARE(prompts.pdfSaveFileName(path(QStringLiteral("Anfrage.pdf"))), std::nullopt);
    QCOMPARE(filters, (QStringList{"PDF-Dateien (*.pdf)", "Alle (*.*)"}));
    QCOMPARE(suffix, QStringLiteral("pdf"));
    QCOMPARE(title, QStringLiteral("Als PDF speichern"));

    // The inquiry's own save dialog stays with inquiry files.
    inspectNextDialog();
    QCOMPARE(prompts.saveFileName(QString(), m_dir.path()), std::nullopt);
    QCOMPARE(filters, (QStringList{"Anfragen (*.xml)", "Alle (*.*)"}));
    QCOMPARE(suffix, QStringLiteral("xml"));
}

QTEST_MAIN(TestPdfInquiry)
#include "tst_pdfinquiry.moc"
