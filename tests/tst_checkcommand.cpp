#include "InquiryTestSupport.h"
#include "ToolRun.h"

#include <QDir>
#include <QTest>

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(LUMORA_FIXTURES "/check/") + name;
}

// What the window shows for an inquiry with every field empty, with the tool's line ends.
const QString untouchedMessage = QStringLiteral(
    "Folgende Pflichtfelder sind nicht gefüllt:\n"
    "\n"
    "- 1. Stammformblatt: Die Anfrage wird durch folgende Institution/Organisation vorgetragen:\n"
    "- 1. Stammformblatt: Vorname\n"
    "- 1. Stammformblatt: Nachname\n"
    "- 1. Stammformblatt: Straße\n"
    "- 1. Stammformblatt: PLZ\n"
    "- 1. Stammformblatt: Ort\n"
    "- 1. Stammformblatt: Telefon\n"
    "- 1. Stammformblatt: E-Mail\n"
    "- 2. Problembeschreibung: Problembeschreibung (Freitext):\n"
    "- 3. Lösungsansatz: Lösungsansatz für das geschilderte Problem (Freitext):\n"
    "- 4. Alternative Lösung: Alternative Lösung für das geschilderte Problem / Position der Gegenpartei "
    "(Freitext):\n"
    "- 5. Hintergrund: Mindestens eines der Felder\n"
    "          Kodierung, Zusatzentgelt, Abrechnungsbestimmungen, Gruppierung oder sonstiges \n"
    "       muss gesetzt werden.\n"
    "- 5. Hintergrund: Mindestens eines der Felder\n"
    "          strittiger Sachverhalt, aktueller Rechtsstreit, schwierig zu kodierender Einzelfall,\n"
    "          schwierig zu kodierender häufig auftretender Sachverhalt, oder sonstiges\n"
    "       muss gesetzt werden.\n"
    "- 5. Hintergrund: Es wird versichert, dass zum angefragten Sachverhalt kein Streitfall/Rechtsstreit "
    "anhängig ist.\n"
    "- 6. Relevanz: Wie viele Fälle sind in Ihrem Krankenhaus von dem angefragten Sachverhalt betroffen dieses "
    "Jahr:\n"
    "- 6. Relevanz: Wie viele Fälle sind in Ihrem Krankenhaus von dem angefragten Sachverhalt betroffen "
    "vorheriges Jahr:\n"
    "- 6. Relevanz: In wievielen Kliniken ist der angefragte Sachverhalt relevant (Schätzung):\n"
    "- 6. Relevanz: Warum ist der angefragte Sachverhalt für das Pexal System von Relevanz?\n");

const QString partialMessage =
    QStringLiteral("Folgende Pflichtfelder sind nicht gefüllt:\n"
                   "\n"
                   "- 1. Stammformblatt: PLZ\n"
                   "- 7. Dokumente: Sämtliche Patientendaten der vorliegenden Anfrage wurden vor der Übermittlung an "
                   "das Talvor anonymisiert\n");

const QString foreignFormat = QStringLiteral("Unbekanntes Dateiformat: Knoten ANFRAGE mit Version 1.0 erwartet\n");

// The parser's message, the line and the (empty) source line where the file ends.
const QString notWellFormed = QStringLiteral("Das Dokument endet vorzeitig.\nLinie: 4\n\n");

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
};

void TestCheckCommand::check_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString complete = fixture(QStringLiteral("complete.xml"));
    const QString partial = fixture(QStringLiteral("plz-empty-documents-named.xml"));
    const QString foreign = fixture(QStringLiteral("foreign-root.xml"));
    const QString broken = fixture(QStringLiteral("not-well-formed.xml"));
    const QString absent = fixture(QStringLiteral("does-not-exist.xml"));
    const QString help = QString::fromUtf8(runTool({QStringLiteral("--help")}).out);

    QTest::newRow("complete") << QStringList{complete} << 0 << "vollständig\n" << QString();
    QTest::newRow("empty mandatory fields") << QStringList{partial} << 1 << partialMessage << QString();
    QTest::newRow("foreign format is checked on the empty fields")
        << QStringList{foreign} << 1 << untouchedMessage << foreignFormat;
    QTest::newRow("not well-formed") << QStringList{broken} << 2 << QString() << notWellFormed;
    QTest::newRow("missing file") << QStringList{absent} << 2 << QString()
                                  << "Die Datei " + QDir::toNativeSeparators(absent) + " kann nicht gelesen werden:\n" +
                                         missingFileReason() + "\n";
    QTest::newRow("several files, each under its path")
        << QStringList{partial, complete, foreign} << 1
        << partial + '\n' + partialMessage + '\n' + complete + "\nvollständig\n\n" + foreign + '\n' + untouchedMessage
        << foreignFormat;
    QTest::newRow("a file that cannot be read outweighs findings")
        << QStringList{broken, partial} << 2 << broken + "\n\n" + partial + '\n' + partialMessage << notWellFormed;
    QTest::newRow("no file") << QStringList() << 64 << QString()
                             << "lumora-tool: check erwartet mindestens eine Datei.\n\n" + help;
}

void TestCheckCommand::check()
{
    QFETCH(QStringList, files);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const ToolRun run = runTool(QStringList{QStringLiteral("check")} + files);
    QCOMPARE(QString::fromUtf8(run.out), out);
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, exitCode);
}

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
