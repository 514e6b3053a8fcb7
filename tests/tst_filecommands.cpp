#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"

#include "app/uFrmLumora.h"
#include "check/CompletenessCheck.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldAccess.h"
#include "form/MemoEdit.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString saveQuestion =
    QStringLiteral("Die Anfrage enthält nicht gespeicherte Eingaben. Sollen sie gespeichert werden?");
const QString savedHeading = QStringLiteral("Die Anfrage wurde gespeichert. Noch nicht ausgefüllt:");
const QString overwriteQuestion = QStringLiteral("Die Datei existiert schon. Soll sie überschrieben werden?");
const QString foreignFormat = QStringLiteral("Unbekanntes Dateiformat: Knoten ANFRAGE mit Version 1.0 erwartet");

// The answer to the question before unsaved input is given up, by the caption of its button.
QList<Prompts::SaveChoice> saveChoices(const QString& button)
{
    if (button.isEmpty()) {
        return {};
    }
    return {button == QLatin1String("Speichern")   ? Prompts::SaveChoice::Save
            : button == QLatin1String("Verwerfen") ? Prompts::SaveChoice::Discard
                                                   : Prompts::SaveChoice::Cancel};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each row: the state before (an inquiry bound to "bound.xml" or not, changed or not), one command with its
// scripted answers, and the file name, flag, title, Ort field and prompts afterwards. File names in the table are
// relative to a temporary folder holding:
//   inquiry.xml  an inquiry with Ort "Kassel"        foreign.xml  well-formed, root <html>
//   broken.xml   not well-formed                     bound.xml    the inquiry the window is bound to (Ort "Bonn")
//   badpanel.xml Ort "Fulda", then a comment in a panel (the reader stops there)
// A file name "missing/x.xml" lies in a folder that does not exist, so writing it fails.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stateTable_data();
    void stateTable();
    void saveBeforeGivingUpInput_data();
    void saveBeforeGivingUpInput();
    void saveMessageSaysSaved();
    void typedCharactersComeBack();
    void startUp_data();
    void startUp();
    void saveAsWritesDefaultExtensionName();
    void openDialogRemembersLastName();
    void dropOpensFile();

private:
    QString path(const QString& name) const { return name.isEmpty() ? QString() : m_dir.filePath(name); }
    void prepareFiles();

    QTemporaryDir m_dir;
};

void TestFileCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestFileCommands::prepareFiles()
{
    Inquiry notebook;
    FieldRules(notebook).ResetFields();
    FieldRules(notebook).setText(Field::edStammOrt, QStringLiteral("Kassel"));
    SaveInquiryFile(notebook, path("inquiry.xml"));
    FieldRules(notebook).setText(Field::edStammOrt, QStringLiteral("Bonn"));
    SaveInquiryFile(notebook, path("bound.xml"));
    writeAll(path("foreign.xml"), "<?xml version=\"1.0\"?>\r\n<html><body/></html>\r\n");
    writeAll(path("broken.xml"), "<?xml version=\"1.0\"?>\r\n<ANFRAGE version=\"1.0\">\r\n  <panel>\r\n");
    writeAll(path("badpanel.xml"), "<ANFRAGE version=\"1.0\"><panel>"
                                   "<Edit name=\"edStammOrt\"><Text>Fulda</Text></Edit><!-- x -->"
                                   "<Edit name=\"edStammPLZ\"><Text>1</Text></Edit></panel></ANFRAGE>");
    QFile::remove(path("new.xml"));
}

void TestFileCommands::stateTable_data()
{
    QTest::addColumn<bool>("bound");      // the window holds bound.xml, else an inquiry without file
    QTest::addColumn<bool>("changed");    // Ort typed over before the command
    QTest::addColumn<QString>("command"); // object name of the menu item
    QTest::addColumn<QString>("ask");     // the button chosen when asked to save unsaved input, "" if not asked
    QTest::addColumn<QList<bool>>("confirmAnswers");
    QTest::addColumn<QString>("dialogAnswer"); // "" cancels the file dialog
    QTest::addColumn<QString>("fileAfter");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<QString>("titleAfter"); // "plain", "bound" (as before), or a file name
    QTest::addColumn<QString>("ortAfter");
    QTest::addColumn<QString>("events");  // prompts in order; "check" is the completeness message
    QTest::addColumn<QString>("message"); // the first error box that is not the completeness message

    using B = QList<bool>;
    // clang-format off
    QTest::newRow("open, read")                 << false << false << "ffnen1" << "" << B{} << "inquiry.xml" << "inquiry.xml" << false << "inquiry.xml" << "Kassel" << "open check" << "";
    QTest::newRow("open, changed, Verwerfen")   << false << true << "ffnen1" << "Verwerfen" << B{} << "inquiry.xml" << "inquiry.xml" << false << "inquiry.xml" << "Kassel" << "askToSave open check" << "";
    QTest::newRow("open, changed, Abbrechen")   << false << true << "ffnen1" << "Abbrechen" << B{} << "inquiry.xml" << "" << true << "plain" << "Typed" << "askToSave" << "";
    QTest::newRow("open, cancelled")            << true << true << "ffnen1" << "Verwerfen" << B{} << "" << "bound.xml" << true << "bound" << "Typed" << "askToSave open" << "";
    QTest::newRow("open, foreign format")       << true << false << "ffnen1" << "" << B{} << "foreign.xml" << "" << false << "plain" << "" << "open error check" << foreignFormat;
    QTest::newRow("open, not well-formed")      << true << false << "ffnen1" << "" << B{} << "broken.xml" << "" << true << "bound" << "" << "open error" << "Linie: ";
    QTest::newRow("open, stops at an element")  << true << false << "ffnen1" << "" << B{} << "badpanel.xml" << "" << true << "bound" << "Fulda" << "open error" << "";
    QTest::newRow("open, missing file")         << false << false << "ffnen1" << "" << B{} << "nothere.xml" << "" << true << "plain" << "" << "open error" << "";
    QTest::newRow("save, bound")                << true << true << "Speichern1" << "" << B{} << "" << "bound.xml" << false << "bound" << "Typed" << "saved" << "";
    QTest::newRow("save, no file, cancelled")   << false << true << "Speichern1" << "" << B{} << "" << "" << true << "plain" << "Typed" << "save" << "";
    QTest::newRow("save, no file, chosen")      << false << true << "Speichern1" << "" << B{} << "new.xml" << "new.xml" << false << "new.xml" << "Typed" << "save saved" << "";
    QTest::newRow("save as, existing, No")      << false << true << "Speichernunter1" << "" << B{false} << "inquiry.xml" << "" << true << "plain" << "Typed" << "save confirm" << "";
    QTest::newRow("save as, existing, Yes")     << false << true << "Speichernunter1" << "" << B{true} << "inquiry.xml" << "inquiry.xml" << false << "inquiry.xml" << "Typed" << "save confirm saved" << "";
    QTest::newRow("save as, bound, same file")  << true << false << "Speichernunter1" << "" << B{true} << "bound.xml" << "bound.xml" << false << "bound.xml" << "Bonn" << "save confirm saved" << "";
    QTest::newRow("save, writer fails")         << false << true << "Speichern1" << "" << B{} << "missing/x.xml" << "missing/x.xml" << true << "plain" << "Typed" << "save error" << "";
    QTest::newRow("new, changed, Verwerfen")    << true << true << "Neu1" << "Verwerfen" << B{} << "" << "" << false << "plain" << "" << "askToSave" << "";
    QTest::newRow("new, changed, Abbrechen")    << true << true << "Neu1" << "Abbrechen" << B{} << "" << "bound.xml" << true << "bound" << "Typed" << "askToSave" << "";
    // clang-format on
}

void TestFileCommands::stateTable()
{
    QFETCH(bool, bound);
    QFETCH(bool, changed);
    QFETCH(QString, command);
    QFETCH(QString, ask);
    QFETCH(QList<bool>, confirmAnswers);
    QFETCH(QString, dialogAnswer);
    QFETCH(QString, fileAfter);
    QFETCH(bool, modifiedAfter);
    QFETCH(QString, titleAfter);
    QFETCH(QString, ortAfter);
    QFETCH(QString, events);
    QFETCH(QString, message);

    prepareFiles();
    ScriptedPrompts prompts;
    const QStringList arguments =
        bound ? QStringList{QStringLiteral("lumora"), path("bound.xml")} : QStringList{QStringLiteral("lumora")};
    TfrmLumora window(prompts, arguments);
    QVERIFY(!window.modified());
    // The start-up open checks the bound inquiry, which is incomplete: forget that message.
    prompts.events.clear();
    prompts.errors.clear();
    if (changed) {
        window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));
    }
    const std::optional<QString> answer = dialogAnswer.isEmpty() ? std::nullopt : std::optional(path(dialogAnswer));
    prompts.openAnswers = {answer};
    prompts.saveAnswers = {answer};
    prompts.confirmAnswers = confirmAnswers;
    prompts.saveChoices = saveChoices(ask);
    const QByteArray boundBefore = readAll(path("bound.xml"));
    const QByteArray inquiryBefore = readAll(path("inquiry.xml"));
    const QString titleBefore = window.windowTitle();

    window.findChild<QAction*>(command)->trigger();

    // The completeness message of an incomplete inquiry always begins with its heading.
    QStringList seen = prompts.events;
    QStringList nonCheckErrors;
    int errorIndex = 0;
    for (QString& event : seen) {
        if (event == QLatin1String("error")) {
            const QString text = prompts.errors.at(errorIndex++);
            if (text.startsWith(QStringLiteral("Folgende Pflichtfelder"))) {
                event = QStringLiteral("check");
            } else {
                nonCheckErrors << text;
            }
        }
    }
    QCOMPARE(seen.join(' '), events);
    if (!message.isEmpty()) {
        QVERIFY2(nonCheckErrors.value(0).contains(message), qPrintable(nonCheckErrors.value(0)));
    }
    // The overwrite question names the file it would replace.
    for (const QString& question : prompts.confirmations) {
        QCOMPARE(question, overwriteQuestion + "\r\n\r\n" + QDir::toNativeSeparators(path(dialogAnswer)));
    }
    for (const QString& question : prompts.saveQuestions) {
        QCOMPARE(question, saveQuestion);
    }
    for (const QString& saved : prompts.savedMessages) {
        QVERIFY2(saved.startsWith(savedHeading + "\r\n\r\n- "), qPrintable(saved));
    }
    QCOMPARE(window.fileName(), path(fileAfter));
    QCOMPARE(window.modified(), modifiedAfter);
    // "[*]" is where the title shows the mark of unsaved input.
    const QString expectedTitle = titleAfter == QLatin1String("plain") ? QStringLiteral("Anfragen an das Talvor[*]")
                                  : titleAfter == QLatin1String("bound")
                                      ? titleBefore
                                      : "Anfragen an das Talvor : " + titleAfter + "[*]";
    QCOMPARE(window.windowTitle(), expectedTitle);
    QCOMPARE(window.isWindowModified(), modifiedAfter);
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), ortAfter);

    // What was written, and what was left alone.
    const bool wroteBound = command != QLatin1String("Neu1") && command != QLatin1String("ffnen1") && bound &&
                            fileAfter == QLatin1String("bound.xml") && !modifiedAfter;
    if (!wroteBound) {
        QCOMPARE(readAll(path("bound.xml")), boundBefore);
    }
    if (fileAfter != QLatin1String("inquiry.xml") || command == QLatin1String("ffnen1")) {
        QCOMPARE(readAll(path("inquiry.xml")), inquiryBefore);
    }
    if (!modifiedAfter && !fileAfter.isEmpty() && command != QLatin1String("ffnen1")) {
        QVERIFY(readAll(path(fileAfter)).contains("<Text>" + ortAfter.toUtf8() + "</Text>"));
    }
    QCOMPARE(prompts.unanswered, 0);
}

// The question before closing, New and Open give up unsaved input (Ort typed over): Speichern goes on only once the
// inquiry is written, Abbrechen changes nothing.
void TestFileCommands::saveBeforeGivingUpInput_data()
{
    QTest::addColumn<QString>("command");      // "close" or the object name of the menu item
    QTest::addColumn<bool>("bound");           // the window holds bound.xml, else an inquiry without file
    QTest::addColumn<QString>("ask");          // the button chosen
    QTest::addColumn<QString>("dialogAnswer"); // for the save dialog; "" cancels it
    QTest::addColumn<bool>("overwrite");       // the answer when the chosen file exists
    QTest::addColumn<bool>("wentOn");
    QTest::addColumn<QString>("written"); // the file that holds the typed Ort afterwards, "" for none
    QTest::addColumn<QString>("events");

    // clang-format off
    QTest::newRow("close, bound, Speichern")             << "close" << true << "Speichern" << "" << false << true << "bound.xml" << "askToSave saved";
    QTest::newRow("close, bound, Verwerfen")             << "close" << true << "Verwerfen" << "" << false << true << "" << "askToSave";
    QTest::newRow("close, bound, Abbrechen")             << "close" << true << "Abbrechen" << "" << false << false << "" << "askToSave";
    QTest::newRow("close, no file, Abbrechen")           << "close" << false << "Abbrechen" << "" << false << false << "" << "askToSave";
    QTest::newRow("close, no file, Speichern")           << "close" << false << "Speichern" << "new.xml" << false << true << "new.xml" << "askToSave save saved";
    QTest::newRow("close, no file, dialog cancelled")    << "close" << false << "Speichern" << "" << false << false << "" << "askToSave save";
    QTest::newRow("close, no file, overwrite refused")   << "close" << false << "Speichern" << "inquiry.xml" << false << false << "" << "askToSave save confirm";
    QTest::newRow("close, no file, save fails")          << "close" << false << "Speichern" << "missing/x.xml" << false << false << "" << "askToSave save error";
    QTest::newRow("new, bound, Speichern")               << "Neu1" << true << "Speichern" << "" << false << true << "bound.xml" << "askToSave saved";
    QTest::newRow("new, no file, dialog cancelled")      << "Neu1" << false << "Speichern" << "" << false << false << "" << "askToSave save";
    QTest::newRow("open, no file, Speichern")            << "ffnen1" << false << "Speichern" << "new.xml" << false << true << "new.xml" << "askToSave save saved open check";
    QTest::newRow("open, no file, save fails")           << "ffnen1" << false << "Speichern" << "missing/x.xml" << false << false << "" << "askToSave save error";
    // clang-format on
}

void TestFileCommands::saveBeforeGivingUpInput()
{
    QFETCH(QString, command);
    QFETCH(bool, bound);
    QFETCH(QString, ask);
    QFETCH(QString, dialogAnswer);
    QFETCH(bool, overwrite);
    QFETCH(bool, wentOn);
    QFETCH(QString, written);
    QFETCH(QString, events);

    prepareFiles();
    ScriptedPrompts prompts;
    const QStringList arguments =
        bound ? QStringList{QStringLiteral("lumora"), path("bound.xml")} : QStringList{QStringLiteral("lumora")};
    TfrmLumora window(prompts, arguments);
    window.show();
    prompts.events.clear();
    prompts.errors.clear();
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));
    prompts.saveChoices = saveChoices(ask);
    if (!bound && ask == QLatin1String("Speichern")) {
        prompts.saveAnswers = {dialogAnswer.isEmpty() ? std::nullopt : std::optional(path(dialogAnswer))};
    }
    if (dialogAnswer == QLatin1String("inquiry.xml")) {
        prompts.confirmAnswers = {overwrite};
    }
    if (command == QLatin1String("ffnen1") && wentOn) {
        prompts.openAnswers = {path("inquiry.xml")};
    }
    const QByteArray boundBefore = readAll(path("bound.xml"));
    const QByteArray inquiryBefore = readAll(path("inquiry.xml"));
    const QString fileBefore = window.fileName();
    const QString titleBefore = window.windowTitle();

    if (command == QLatin1String("close")) {
        window.close();
    } else {
        window.findChild<QAction*>(command)->trigger();
    }

    QStringList seen = prompts.events;
    int errorIndex = 0;
    for (QString& event : seen) {
        if (event == QLatin1String("error") &&
            prompts.errors.value(errorIndex++).startsWith(QStringLiteral("Folgende"))) {
            event = QStringLiteral("check");
        }
    }
    QCOMPARE(seen.join(' '), events);
    QCOMPARE(prompts.saveQuestions, QStringList{saveQuestion});
    QCOMPARE(prompts.unanswered, 0);
    if (!written.isEmpty()) {
        QVERIFY(readAll(path(written)).contains("<Text>Typed</Text>"));
    }
    if (written != QLatin1String("bound.xml")) {
        QCOMPARE(readAll(path("bound.xml")), boundBefore);
    }
    QCOMPARE(readAll(path("inquiry.xml")), inquiryBefore);
    QVERIFY(written == QLatin1String("new.xml") || !QFile::exists(path("new.xml")));

    const QString ort = window.pcAnfrage()->edit(Field::edStammOrt)->text();
    if (wentOn) {
        QCOMPARE(window.isVisible(), command != QLatin1String("close"));
        QCOMPARE(ort, command == QLatin1String("ffnen1") ? QStringLiteral("Kassel")
                      : command == QLatin1String("Neu1") ? QString()
                                                         : QStringLiteral("Typed"));
    } else {
        // Nothing changed: the window, its input, its file and its title are as before.
        QVERIFY(window.isVisible());
        QCOMPARE(ort, QStringLiteral("Typed"));
        QVERIFY(window.modified());
        QCOMPARE(window.windowTitle(), titleBefore);
        if (dialogAnswer != QLatin1String("missing/x.xml")) {
            QCOMPARE(window.fileName(), fileBefore);
        }
    }
}

// After a save the completeness message says first that the file is written, then lists the check's own lines;
// an inquiry that lacks nothing is saved without a message.
void TestFileCommands::saveMessageSaysSaved()
{
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("check/complete.xml")), path("complete.xml")));
    QFile::setPermissions(path("complete.xml"), QFile::ReadOwner | QFile::WriteOwner);
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("complete.xml")});
    QVERIFY(prompts.events.isEmpty());

    window.pcAnfrage()->edit(Field::edStammPLZ)->clear();
    window.pcAnfrage()->edit(Field::edStammOrt)->clear();
    const QString check = CheckRequiredFields(window.pcAnfrage()->inquiry(), window.requiredFieldLists());
    QVERIFY(check.startsWith(QStringLiteral("Folgende Pflichtfelder sind nicht gefüllt:\r\n\r\n- ")));
    window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QCOMPARE(prompts.events, QStringList{QStringLiteral("saved")});
    QCOMPARE(prompts.savedMessages, QStringList{savedHeading + check.mid(check.indexOf(QStringLiteral("\r\n")))});
    QVERIFY(!window.modified());

    // Opening the saved file shows the check's own message in the error box.
    prompts.openAnswers = {path("complete.xml")};
    window.findChild<QAction*>(QStringLiteral("ffnen1"))->trigger();
    QCOMPARE(prompts.errors, QStringList{check});

    prompts.events.clear();
    window.pcAnfrage()->edit(Field::edStammPLZ)->setText(QStringLiteral("34117"));
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Kassel"));
    window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
    QVERIFY(prompts.events.isEmpty());
    QVERIFY(!window.modified());
}

// What a user types, a key press per character as a keyboard or an input method delivers it, is there again after
// Save, closing and opening the file.
void TestFileCommands::typedCharactersComeBack()
{
    prepareFiles();
    const QString text = QString::fromUtf16(u"β-Blocker ≥ 75 → ≈ 1.200 € ± Łř 中文 \U0001F600 e\u0301 75\u00a0Jahre");
    const auto type = [&text](QWidget* field) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
            i += units - 1;
        }
    };
    ScriptedPrompts prompts;
    {
        TfrmLumora window(prompts, {QStringLiteral("lumora")});
        window.show();
        type(window.pcAnfrage()->edit(Field::edStammOrt));
        type(window.pcAnfrage()->memo(Field::memProblembeschreibung));
        QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), text);
        prompts.saveAnswers = {path("typed.xml")};
        window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
        QVERIFY(!window.modified());
    }
    TfrmLumora reopened(prompts, {QStringLiteral("lumora"), path("typed.xml")});
    QCOMPARE(reopened.pcAnfrage()->edit(Field::edStammOrt)->text(), text);
    QCOMPARE(reopened.pcAnfrage()->memo(Field::memProblembeschreibung)->text(), text);
    QVERIFY(!reopened.modified());
    QCOMPARE(prompts.unanswered, 0);
}

void TestFileCommands::startUp_data()
{
    QTest::addColumn<QString>("argument"); // relative to the temporary folder, "" for none
    QTest::addColumn<QString>("fileAfter");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<QString>("titleAfter");
    QTest::addColumn<QString>("ortAfter");
    QTest::addColumn<QString>("firstError");

    QTest::newRow("no argument") << ""
                                 << "" << false << "Anfragen an das Talvor"
                                 << ""
                                 << "";
    QTest::newRow("existing file") << "inquiry.xml"
                                   << "inquiry.xml" << false << "Anfragen an das Talvor : inquiry.xml"
                                   << "Kassel"
                                   << "Folgende Pflichtfelder";
    QTest::newRow("missing file") << "nothere.xml"
                                  << "nothere.xml" << false << "Anfragen an das Talvor"
                                  << ""
                                  << "Die angegebene Datei %1 exisitiert nicht.";
    // A file that did not open stays untouched: the inquiry has no file, and Save asks for a name.
    QTest::newRow("foreign file") << "foreign.xml"
                                  << "" << false << "Anfragen an das Talvor"
                                  << "" << foreignFormat;
    QTest::newRow("not well-formed") << "broken.xml"
                                     << "" << true << "Anfragen an das Talvor"
                                     << ""
                                     << "Linie: ";
    QTest::newRow("element error") << "badpanel.xml"
                                   << "" << true << "Anfragen an das Talvor"
                                   << "Fulda"
                                   << "";
}

void TestFileCommands::startUp()
{
    QFETCH(QString, argument);
    QFETCH(QString, fileAfter);
    QFETCH(bool, modifiedAfter);
    QFETCH(QString, titleAfter);
    QFETCH(QString, ortAfter);
    QFETCH(QString, firstError);

    prepareFiles();
    ScriptedPrompts prompts;
    QStringList arguments{QStringLiteral("lumora")};
    if (!argument.isEmpty()) {
        // A second argument is ignored.
        arguments << path(argument) << path("bound.xml");
    }
    TfrmLumora window(prompts, arguments);
    QCOMPARE(window.fileName(), path(fileAfter));
    QCOMPARE(window.modified(), modifiedAfter);
    QCOMPARE(window.windowTitle(), titleAfter + "[*]");
    QCOMPARE(window.isWindowModified(), modifiedAfter);
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), ortAfter);
    QCOMPARE(window.pcAnfrage()->currentIndex(), 1);
    if (firstError.isEmpty() && argument != QLatin1String("badpanel.xml")) {
        QVERIFY(prompts.errors.isEmpty());
    } else {
        QVERIFY2(prompts.errors.value(0).contains(firstError.arg(path(argument))), qPrintable(prompts.errors.value(0)));
    }
    if (argument == QLatin1String("foreign.xml")) {
        QCOMPARE(prompts.errors.size(), 2); // the reader's message, then the completeness message
    }

    // After a missing file, Save writes to the argument's path without a dialog.
    if (argument == QLatin1String("nothere.xml")) {
        window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
        QVERIFY(QFile::exists(path(argument)));
        QVERIFY(prompts.saveStarts.isEmpty());
        QFile::remove(path(argument));
    }

    // Save after a file that did not open asks for a name (here cancelled) and leaves that file as it was.
    if (fileAfter.isEmpty() && !argument.isEmpty()) {
        const QByteArray before = readAll(path(argument));
        window.pcAnfrage()->edit(Field::edStammPLZ)->setText(QStringLiteral("34117"));
        prompts.saveAnswers = {std::nullopt};
        window.findChild<QAction*>(QStringLiteral("Speichern1"))->trigger();
        // An inquiry without a file starts at a name of its own, never at an empty one.
        QCOMPARE(prompts.saveStarts.size(), 1);
        QVERIFY(QFileInfo(prompts.saveStarts.first()).fileName().startsWith(QStringLiteral("Anfrage ")));
        QCOMPARE(readAll(path(argument)), before);
        QVERIFY(window.modified());
    }
}

void TestFileCommands::saveAsWritesDefaultExtensionName()
{
    // The dialog appends the default extension; the command asks about the name it returns.
    prepareFiles();
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora"), path("bound.xml")});
    prompts.saveAnswers = {std::nullopt};
    window.findChild<QAction*>(QStringLiteral("Speichernunter1"))->trigger();
    QCOMPARE(prompts.saveStarts, QStringList{path("bound.xml")});
}

void TestFileCommands::openDialogRemembersLastName()
{
    prepareFiles();
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    prompts.openAnswers = {path("inquiry.xml"), std::nullopt};
    window.findChild<QAction*>(QStringLiteral("ffnen1"))->trigger();
    window.findChild<QAction*>(QStringLiteral("ffnen1"))->trigger();
    QCOMPARE(prompts.openStarts, (QStringList{QString(), path("inquiry.xml")}));
}

void TestFileCommands::dropOpensFile()
{
    prepareFiles();
    ScriptedPrompts prompts;
    TfrmLumora window(prompts, {QStringLiteral("lumora")});
    window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Typed"));
    prompts.saveChoices = {Prompts::SaveChoice::Discard};

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("inquiry.xml"))});
    QLineEdit* target = window.pcAnfrage()->edit(Field::edStammPLZ);
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    QCOMPARE(prompts.saveQuestions, QStringList{saveQuestion});
    QCOMPARE(window.fileName(), path("inquiry.xml"));
    QCOMPARE(window.pcAnfrage()->edit(Field::edStammOrt)->text(), QStringLiteral("Kassel"));
    QVERIFY(target->text().isEmpty());
    QVERIFY(!window.modified());
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
