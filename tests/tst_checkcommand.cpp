#include "check/CompletenessCheck.h"
#include "form/AnfrageNotebook.h"
#include "form/RequiredFieldLists.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(LUMORA_FIXTURES "/check/") + name;
}

// What the window shows for an inquiry with every field empty, with the tool's line ends.
QString untouchedMessage()
{
    AnfrageNotebook notebook;
    notebook.ResetFields();
    RequiredFieldLists lists;
    BuildRequiredFieldLists(notebook, lists);
    return CheckRequiredFields(notebook, lists).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + '\n';
}

const QString partialMessage =
    QStringLiteral("Folgende Pflichtfelder sind nicht gefüllt:\n"
                   "\n"
                   "- 1. Stammformblatt: PLZ\n"
                   "- 7. Dokumente: Sämtliche Patientendaten der vorliegenden Anfrage wurden vor der Übermittlung an "
                   "das Talvor anonymisiert\n");

const QString foreignFormat = QStringLiteral("Unbekanntes Dateiformat: Knoten ANFRAGE mit Version 1.0 erwartet\n");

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
    QTest::addColumn<QString>("errPattern");

    const QString complete = fixture(QStringLiteral("complete.xml"));
    const QString partial = fixture(QStringLiteral("plz-empty-documents-named.xml"));
    const QString foreign = fixture(QStringLiteral("foreign-root.xml"));
    const QString broken = fixture(QStringLiteral("not-well-formed.xml"));
    const QString absent = fixture(QStringLiteral("does-not-exist.xml"));

    QTest::newRow("complete") << QStringList{complete} << 0 << QString() << "^$";
    QTest::newRow("empty mandatory fields") << QStringList{partial} << 1 << partialMessage << "^$";
    QTest::newRow("foreign format is checked on the empty fields")
        << QStringList{foreign} << 1 << untouchedMessage() << "^" + QRegularExpression::escape(foreignFormat) + "$";
    QTest::newRow("not well-formed") << QStringList{broken} << 2 << QString() << "Linie: \\d+";
    QTest::newRow("missing file") << QStringList{absent} << 2 << QString() << ".";
    QTest::newRow("several files, each under its path")
        << QStringList{partial, complete, foreign} << 1
        << partial + '\n' + partialMessage + '\n' + complete + '\n' + '\n' + foreign + '\n' + untouchedMessage()
        << "^" + QRegularExpression::escape(foreignFormat) + "$";
    QTest::newRow("a file that cannot be read outweighs findings")
        << QStringList{broken, partial} << 2 << broken + "\n\n" + partial + '\n' + partialMessage << "Linie: \\d+";
    QTest::newRow("no file") << QStringList() << 64 << QString() << "check erwartet mindestens eine Datei";
}

void TestCheckCommand::check()
{
    QFETCH(QStringList, files);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errPattern);

    QProcess tool;
    tool.start(QStringLiteral(LUMORA_TOOL), QStringList{QStringLiteral("check")} + files);
    QVERIFY(tool.waitForFinished(60000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), out);
    QVERIFY2(err.contains(QRegularExpression(errPattern)), qPrintable(err));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), exitCode);
}

QTEST_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
