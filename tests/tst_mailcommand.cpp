#include "FieldFilling.h"
#include "InquiryTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/PrivacyAids.h"
#include "app/uFrmLumora.h"
#include "check/CompletenessCheck.h"
#include "core/Settings.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "form/PatientDataMarks.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "inquiry/RequiredFieldLists.h"
#include "mail/MailFallback.h"
#include "mail/MailPrompts.h"
#include "mail/MailSending.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

const QString saveBeforeSending =
    QStringLiteral("Die Anfrage wird als gespeicherte Datei gesendet. Soll sie jetzt gespeichert werden?");
const QString incompleteQuestion = QStringLiteral("Die Anfrage ist unvollständig. Trotzdem senden?");
const QString noMailProgram = QStringLiteral("Kein E-Mail-Programm gefunden, das Anhänge übernimmt.");
const QString prepared = QStringLiteral("E-Mail an das Institut vorbereitet");

// Takes every e-mail and keeps it until the test says how the mail program ended.
class FakeMailClient : public MailClient
{
public:
    QList<MailMessage> sent;

    void send(const MailMessage& message) override { sent.append(message); }
    void finish(const MailResult& result) { emit finished(result); }
};

// Answers in advance; every prompt is recorded as "kind: text". The fallback dialog runs the actions scripted for it.
class ScriptedMailPrompts : public MailPrompts
{
public:
    QList<bool> sendAnswers;
    std::function<void(const MailFallback&)> fallbackActions;
    QStringList events;

    bool confirmSend(const QString& text) override
    {
        events << QStringLiteral("confirm: ") + text;
        return !sendAnswers.isEmpty() && sendAnswers.takeFirst();
    }
    void problem(const QString& text) override { events << QStringLiteral("problem: ") + text; }
    void offerFallback(const QString& text, const MailFallback& fallback) override
    {
        events << QStringLiteral("fallback: ") + text;
        if (fallbackActions) {
            fallbackActions(fallback);
        }
    }
};

// Takes the addresses QDesktopServices would open: the offscreen platform opens none.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

    Q_INVOKABLE void open(const QUrl& url) { urls.append(url); }
};

// A window whose mail program and mail dialogs are the test's.
struct MailWindow
{
    ScriptedPrompts prompts;
    TfrmLumora window;
    FakeMailClient* client = new FakeMailClient;
    ScriptedMailPrompts* mailPrompts = new ScriptedMailPrompts;

    explicit MailWindow(const QStringList& arguments) : window(prompts, arguments)
    {
        window.mailSending()->setClient(client);
        window.mailSending()->setPrompts(std::unique_ptr<MailPrompts>(mailPrompts));
        // The letter's date of the full inquiry, set aside as a user does with "Kein Patientendatum": these tests
        // are about sending, not about the question before it.
        window.privacyAids()->marks().ignore(QStringLiteral("3. März"));
        prompts.events.clear();
        prompts.errors.clear();
    }
    QAction* sendAction() { return window.findChild<QAction*>(QStringLiteral("PerEMailsenden1")); }
};

void completeInquiry(Inquiry& inquiry)
{
    fillFullInquiry(inquiry);
    RequiredFieldLists lists;
    BuildRequiredFieldLists(lists);
    QVERIFY(findMissing(inquiry, lists).isEmpty());
}

} // namespace

class TestMailCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void subject_data();
    void subject();
    void messageOfTheSavedFile();
    void saveFirst_data();
    void saveFirst();
    void incompleteAsksFirst_data();
    void incompleteAsksFirst();
    void outcomes_data();
    void outcomes();
    void fallbackActions();
    void settingsAddress();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    TestHome m_home;
    QTemporaryDir m_dir;
};

void TestMailCommand::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_dir.isValid());
}

// Every test writes its files anew: complete.xml is complete, incomplete.xml has only an institution.
void TestMailCommand::init()
{
    lumoraSettings().remove(QStringLiteral("Versand"));
    Inquiry inquiry;
    FieldRules(inquiry).ResetFields();
    FieldRules(inquiry).setText(Field::edStammInstitution, QStringLiteral("Klinikum Süd"));
    SaveInquiryFile(inquiry, path("incomplete.xml"));
    completeInquiry(inquiry);
    SaveInquiryFile(inquiry, path("complete.xml"));
    QFile::remove(path("new.xml"));
}

void TestMailCommand::subject_data()
{
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("subject");

    const QString longWords = QStringLiteral("Kodierung der Beatmungsstunden bei Verlegung aus einer anderen Klinik "
                                             "mit Unterbrechung der Beatmung");
    // clang-format off
    QTest::newRow("both")             << "Klinikum Süd" << "Frage zur DRG" << "Anfrage: Klinikum Süd – Frage zur DRG";
    QTest::newRow("lines, blanks")    << " Klinikum\r\nSüd " << "Frage\r\n\r\nzur   DRG\r\n" << "Anfrage: Klinikum Süd – Frage zur DRG";
    QTest::newRow("no problem")       << "Klinikum Süd" << "" << "Anfrage: Klinikum Süd";
    QTest::newRow("no institution")   << "" << "Frage" << "Anfrage: Frage";
    QTest::newRow("nothing")          << "" << " " << "Anfrage";
    // Cut after the last whole word that fits, 80 characters with the mark.
    QTest::newRow("long, whole words") << "Klinikum Süd" << longWords
        << "Anfrage: Klinikum Süd – Kodierung der Beatmungsstunden bei Verlegung aus einer…";
    QTest::newRow("one long word")    << QString(100, 'x') << "" << "Anfrage: " + QString(70, 'x') + "…";
    // clang-format on
}

void TestMailCommand::subject()
{
    QFETCH(QString, institution);
    QFETCH(QString, problem);
    QFETCH(QString, subject);

    Inquiry inquiry;
    FieldRules(inquiry).ResetFields();
    FieldRules(inquiry).setText(Field::edStammInstitution, institution);
    FieldRules(inquiry).setText(Field::memProblembeschreibung, problem);
    QCOMPARE(mailSubject(inquiry), subject);
    QVERIFY(mailSubject(inquiry).size() <= 80);
}

// The e-mail of a saved, complete inquiry: sent at once, to the address of the settings, with the file itself.
void TestMailCommand::messageOfTheSavedFile()
{
    lumoraSettings().setValue(QStringLiteral("Versand/Adresse"), QStringLiteral(" anfragen@talvor.example "));
    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    mail.sendAction()->trigger();

    QCOMPARE(mail.prompts.events, QStringList());
    QCOMPARE(mail.mailPrompts->events, QStringList());
    QCOMPARE(mail.client->sent.size(), 1);
    const MailMessage& message = mail.client->sent.first();
    QCOMPARE(message.to, QStringLiteral("anfragen@talvor.example"));
    QCOMPARE(message.attachment, QFileInfo(path("complete.xml")).absoluteFilePath());
    QCOMPARE(message.subject, mailSubject(mail.window.pcAnfrage()->inquiry()));
    QVERIFY2(message.body.contains(QStringLiteral("„complete.xml“")), qPrintable(message.body));
    const Inquiry& inquiry = mail.window.pcAnfrage()->inquiry();
    QVERIFY2(message.body.contains(inquiry.text(Field::edStammNachname)), qPrintable(message.body));
    QVERIFY2(message.body.contains(inquiry.text(Field::edStammInstitution).simplified()), qPrintable(message.body));
}

// Unsaved input or no file: asked to save first; a No, a cancelled dialog or a failed save sends nothing.
void TestMailCommand::saveFirst_data()
{
    QTest::addColumn<bool>("bound");           // the window holds complete.xml, else a new inquiry
    QTest::addColumn<bool>("saveAnswer");      // the answer to saving first
    QTest::addColumn<QString>("dialogAnswer"); // the file chosen in the save dialog, "" cancels it
    QTest::addColumn<QString>("sentFile");     // "" when nothing is sent
    QTest::addColumn<QString>("events");

    // clang-format off
    QTest::newRow("bound, changed, Ja")    << true << true << "" << "complete.xml" << "confirm";
    QTest::newRow("bound, changed, Nein")  << true << false << "" << "" << "confirm";
    QTest::newRow("new, Ja, chosen")       << false << true << "new.xml" << "new.xml" << "confirm save";
    QTest::newRow("new, Ja, cancelled")    << false << true << "" << "" << "confirm save";
    QTest::newRow("new, Nein")             << false << false << "" << "" << "confirm";
    QTest::newRow("new, save fails")       << false << true << "missing/x.xml" << "" << "confirm save error";
    // clang-format on
}

void TestMailCommand::saveFirst()
{
    QFETCH(bool, bound);
    QFETCH(bool, saveAnswer);
    QFETCH(QString, dialogAnswer);
    QFETCH(QString, sentFile);
    QFETCH(QString, events);

    QStringList arguments{QStringLiteral("lumora")};
    Inquiry complete;
    completeInquiry(complete);
    if (bound) {
        arguments << path("complete.xml");
    }
    MailWindow mail(arguments);
    // Complete, so that the only question is the one about saving.
    mail.window.pcAnfrage()->setInquiry(complete);
    mail.window.pcAnfrage()->edit(Field::edStammOrt)->setText(QStringLiteral("Getippt"));
    QVERIFY(mail.window.modified());
    mail.prompts.confirmAnswers = {saveAnswer};
    mail.prompts.saveAnswers = {dialogAnswer.isEmpty() ? std::nullopt : std::optional(path(dialogAnswer))};

    mail.sendAction()->trigger();

    QCOMPARE(mail.prompts.events.join(' '), events);
    QCOMPARE(mail.prompts.confirmations.value(0), saveBeforeSending);
    if (sentFile.isEmpty()) {
        QVERIFY(mail.client->sent.isEmpty());
        QVERIFY(mail.sendAction()->isEnabled());
        return;
    }
    QCOMPARE(mail.client->sent.size(), 1);
    QCOMPARE(mail.client->sent.first().attachment, QFileInfo(path(sentFile)).absoluteFilePath());
    // What goes out is what was typed, on disk.
    QVERIFY(!mail.window.modified());
    QFile file(path(sentFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Getippt"));
}

void TestMailCommand::incompleteAsksFirst_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("sent");

    QTest::newRow("Ja") << QList<bool>{true} << true;
    QTest::newRow("Nein") << QList<bool>{false} << false;
}

void TestMailCommand::incompleteAsksFirst()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, sent);

    MailWindow mail({QStringLiteral("lumora"), path("incomplete.xml")});
    mail.mailPrompts->sendAnswers = answers;
    mail.sendAction()->trigger();

    QCOMPARE(mail.mailPrompts->events.size(), 1);
    const QString question = mail.mailPrompts->events.first();
    QVERIFY2(question.startsWith(QStringLiteral("confirm: ") + incompleteQuestion + QStringLiteral("\r\n")),
             qPrintable(question));
    // The question lists what is missing, as the completeness check names it.
    QVERIFY2(question.contains(QStringLiteral("Problembeschreibung")), qPrintable(question));
    QCOMPARE(mail.client->sent.size(), sent ? 1 : 0);
}

// How the mail program ended → what the user sees. The command is disabled until it has ended.
void TestMailCommand::outcomes_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("prompt"); // the start of the one mail prompt shown, "" for none

    const QString file = QDir::toNativeSeparators(QFileInfo(path("complete.xml")).absoluteFilePath());
    // clang-format off
    QTest::newRow("prepared")   << int(MailOutcome::Prepared) << 0 << prepared << "";
    QTest::newRow("cancelled")  << int(MailOutcome::Cancelled) << 1 << "" << "";
    QTest::newRow("attachment") << int(MailOutcome::AttachmentFailed) << 2
        << "" << "problem: Das E-Mail-Programm konnte die Datei " + file + " nicht anhängen";
    QTest::newRow("no program") << int(MailOutcome::NoMailProgram) << 3
        << "" << "fallback: " + noMailProgram + "\n\nDie Anfrage ist gespeichert als:\n" + file;
    QTest::newRow("failed")     << int(MailOutcome::Failed) << 4
        << "" << "fallback: Das E-Mail-Programm meldet den Fehler 4.";
    // clang-format on
}

void TestMailCommand::outcomes()
{
    QFETCH(int, outcome);
    QFETCH(int, code);
    QFETCH(QString, status);
    QFETCH(QString, prompt);

    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    mail.window.statusBar()->showMessage(QStringLiteral("vorher"));
    mail.sendAction()->trigger();
    QCOMPARE(mail.client->sent.size(), 1);
    QVERIFY(!mail.sendAction()->isEnabled());
    mail.sendAction()->trigger();
    QCOMPARE(mail.client->sent.size(), 1);

    mail.client->finish({MailOutcome(outcome), code});

    QVERIFY(mail.sendAction()->isEnabled());
    QCOMPARE(mail.window.statusBar()->currentMessage(), status);
    if (prompt.isEmpty()) {
        QCOMPARE(mail.mailPrompts->events, QStringList());
    } else {
        QCOMPARE(mail.mailPrompts->events.size(), 1);
        QVERIFY2(mail.mailPrompts->events.first().startsWith(prompt), qPrintable(mail.mailPrompts->events.first()));
    }
}

// "Neue E-Mail öffnen" opens a mailto address with every value percent-encoded, "Ordner anzeigen" the file's
// folder, "Pfad kopieren" puts the path onto the clipboard.
void TestMailCommand::fallbackActions()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Ärzte & Co"));
    const QString fileName = path(QStringLiteral("Ärzte & Co/Anfrage #1 + 'x'.xml"));
    QVERIFY(QFile::copy(path("complete.xml"), fileName));
    lumoraSettings().setValue(QStringLiteral("Versand/Adresse"), QStringLiteral("anfragen@talvor.example"));

    UrlCatcher catcher;
    const QList<QUrl>& opened = catcher.urls;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    const auto unset = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    });

    MailWindow mail({QStringLiteral("lumora"), fileName});
    mail.mailPrompts->fallbackActions = [](const MailFallback& fallback) {
        QVERIFY(fallback.openNewMail());
#ifndef Q_OS_WIN
        // Windows shows the folder through Explorer with the file selected, which no URL handler sees.
        QVERIFY(fallback.showFolder());
#endif
        fallback.copyPath();
    };
    mail.sendAction()->trigger();
    mail.client->finish({MailOutcome::NoMailProgram});

#ifdef Q_OS_WIN
    QCOMPARE(opened.size(), 1);
#else
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(1), QUrl::fromLocalFile(QFileInfo(fileName).absolutePath()));
#endif
    const QUrl mailto = opened.first();
    const MailMessage& message = mail.client->sent.first();
    QCOMPARE(mailto.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mailto.path(), QStringLiteral("anfragen@talvor.example"));
    const QUrlQuery query(mailto);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), message.subject);
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    QVERIFY2(body.contains(QDir::toNativeSeparators(fileName)), qPrintable(body));
    // "&", "#", "+" and "'" of the path are encoded: nothing of the body leaks into another field.
    QCOMPARE(query.queryItems().size(), 2);
    QVERIFY(!mailto.toEncoded().contains(' '));
    QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
}

// The address typed in "Versand" is the one the next e-mail goes to.
void TestMailCommand::settingsAddress()
{
    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Versand"));
        dialog->findChild<QLineEdit*>(QStringLiteral("edVersandAdresse"))
            ->setText(QStringLiteral("neu@talvor.example"));
        dialog->accept();
    });
    mail.window.findChild<QAction*>(QStringLiteral("Versand1"))->trigger();
    mail.sendAction()->trigger();
    QCOMPARE(mail.client->sent.first().to, QStringLiteral("neu@talvor.example"));
}

QTEST_MAIN(TestMailCommand)
#include "tst_mailcommand.moc"
