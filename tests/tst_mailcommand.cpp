#include "FieldFilling.h"
#include "InquiryTestSupport.h"
#include "ScriptedMailPrompts.h"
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
#include "mail/MailSettingsDialog.h"
#include "mail/MailText.h"
#include "mail/SendLog.h"
#include "mail/SentInquiriesDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

const QString saveBeforeSending =
    QStringLiteral("Die Anfrage wird als gespeicherte Datei gesendet. Soll sie jetzt gespeichert werden?");
const QString incompleteQuestion = QStringLiteral("Die Anfrage ist unvollständig. Trotzdem senden?");
const QString noMailProgram = QStringLiteral("Kein E-Mail-Programm gefunden, das Anhänge übernimmt.");
const QString handingOver = QStringLiteral("E-Mail wird an das E-Mail-Programm übergeben …");
const QString handedOver = QStringLiteral("E-Mail an das E-Mail-Programm übergeben");
const QDateTime sendTime(QDate(2026, 12, 18), QTime(9, 30, 5), Qt::OffsetFromUTC, 3600);

QByteArray fileBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes every e-mail and keeps it until the test says how the mail program ended.
class FakeMailClient : public MailClient
{
public:
    QList<MailMessage> sent;

    void send(const MailMessage& message) override { sent.append(message); }
    void finish(const MailResult& result) { emit finished(sent.last(), result); }
    void stillRuns() { emit stillRunning(sent.last()); }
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
        window.mailSending()->setClock([] { return sendTime; });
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
    void plainNames_data();
    void plainNames();
    void messageOfTheSavedFile();
    void copyFailsOffersFallback();
    void saveFirst_data();
    void saveFirst();
    void incompleteAsksFirst_data();
    void incompleteAsksFirst();
    void outcomes_data();
    void outcomes();
    void stillRunningThenLate_data();
    void stillRunningThenLate();
    void fallbackActions();
    void fallbackWithoutHandlers();
    void settingsAddress_data();
    void settingsAddress();
    void presetAddress();
    void sendLogAfterTwoSends();
    void unreadableLogIsKept();
    void leftoverCopiesRemoved();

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
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("subject");

    // clang-format off
    QTest::newRow("both")            << "Klinikum Süd" << "/a/Frage DRG.xml" << "Anfrage an das Talvor: Klinikum Süd – Frage DRG";
    QTest::newRow("lines, blanks")   << " Klinikum\r\nSüd\t" << "/a/x  y.xml" << "Anfrage an das Talvor: Klinikum Süd – x y";
    QTest::newRow("no institution")  << "" << "/a/Frage.xml" << "Anfrage an das Talvor: Frage";
    QTest::newRow("dots kept")       << "Klinik" << "/a/v1.2.xml" << "Anfrage an das Talvor: Klinik – v1.2";
    QTest::newRow("no name left")    << "Klinik" << "/a/.xml" << "Anfrage an das Talvor: Klinik – neue Anfrage 18.12.2026";
    // What sh's echo and xdg-email's quoting would read as their own becomes harmless.
    QTest::newRow("escapes")         << "A\\cB" << "/a/\\0056\\0056\\0057.ssh\\0057id_rsa\\c.xml"
        << "Anfrage an das Talvor: A/cB – /0056/0056/0057.ssh/0057id_rsa/c";
    QTest::newRow("quotes")          << "Klinik \"Am See\"" << "/a/Anfrage',bcc='x@example.org',x='.xml"
        << "Anfrage an das Talvor: Klinik „Am See“ – Anfrage’,bcc=’x@example.org’,x=’";
    QTest::newRow("shell words")     << "$(id) `id`; a & b" << "/a/x.xml" << "Anfrage an das Talvor: $(id) ’id’; a & b – x";
    // Cut after the last whole word that fits, 120 characters with the mark.
    QTest::newRow("long")            << "Klinikum " + QString(60, 'k') << "/a/" + QString("Wort ").repeated(20) + ".xml"
        << "Anfrage an das Talvor: Klinikum " + QString(60, 'k') + " – Wort Wort Wort Wort Wort…";
    QTest::newRow("one long word")   << QString(200, 'x') << "/a/b.xml" << "Anfrage an das Talvor: " + QString(96, 'x') + "…";
    // clang-format on
}

// Nothing of sheets 2 to 7 goes into the subject: only the institution and the file's name.
void TestMailCommand::subject()
{
    QFETCH(QString, institution);
    QFETCH(QString, file);
    QFETCH(QString, subject);

    Inquiry inquiry;
    completeInquiry(inquiry);
    FieldRules(inquiry).setText(Field::edStammInstitution, institution);
    FieldRules(inquiry).setText(Field::memProblembeschreibung, QStringLiteral("Herr Max Mustermann, geb. 01.02.1950"));
    const QString made = mailSubject(inquiry, file, sendTime.date());
    QCOMPARE(made, subject);
    QVERIFY(made.size() <= 120);
    QVERIFY(isSafeMailText(made));
    QVERIFY(!made.contains(QStringLiteral("Mustermann")));
}

void TestMailCommand::plainNames_data()
{
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QString>("name");

    // clang-format off
    QTest::newRow("plain")       << "Klinikum Nord" << "Anfrage-Klinikum-Nord-2026-12-18.xml";
    QTest::newRow("umlauts")     << "Städt. Klinikum Gießen – Süd" << "Anfrage-Staedt.-Klinikum-Giessen-Sued-2026-12-18.xml";
    QTest::newRow("accents")     << "Hôpital Saint-Éloi" << "Anfrage-Hopital-Saint-Eloi-2026-12-18.xml";
    QTest::newRow("escapes")     << "\\0056\\0056\\0057.ssh\\c'$(x)`y`;&\"" << "Anfrage-0056-0056-0057.ssh-c-x-y-2026-12-18.xml";
    QTest::newRow("nothing")     << "" << "Anfrage-2026-12-18.xml";
    QTest::newRow("only signs")  << "../../" << "Anfrage-2026-12-18.xml";
    QTest::newRow("long")        << QString("Klinik ").repeated(40) << "Anfrage-" + QString("Klinik-").repeated(8) + "2026-12-18.xml";
    // clang-format on
}

void TestMailCommand::plainNames()
{
    QFETCH(QString, institution);
    QFETCH(QString, name);

    const QString made = plainAttachmentName(institution, sendTime.date());
    QCOMPARE(made, name);
    QVERIFY(isPlainPath(made));
    QVERIFY(made.size() <= 80);
}

// The e-mail of a saved, complete inquiry: sent at once, to the address of the settings, with a plain-named copy of
// the file in the program's private folder, byte for byte the saved file. Subject and body hold nothing of sheets 2
// to 7.
void TestMailCommand::messageOfTheSavedFile()
{
    lumoraSettings().setValue(QStringLiteral("Versand/Adresse"), QStringLiteral(" anfragen@talvor.example "));
    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    mail.sendAction()->trigger();

    QCOMPARE(mail.prompts.events, QStringList());
    QCOMPARE(mail.mailPrompts->events, QStringList());
    QCOMPARE(mail.client->sent.size(), 1);
    const MailMessage& message = mail.client->sent.first();
    const Inquiry& inquiry = mail.window.pcAnfrage()->inquiry();
    QCOMPARE(message.to, QStringLiteral("anfragen@talvor.example"));
    QCOMPARE(message.savedFile, QFileInfo(path("complete.xml")).absoluteFilePath());
    const QString name = plainAttachmentName(inquiry.text(Field::edStammInstitution), sendTime.date());
    QCOMPARE(QFileInfo(message.attachment).fileName(), name);
    QVERIFY2(message.attachment.startsWith(QFileInfo(TestHome::appDataFolder()).canonicalFilePath() + "/anhang/"),
             qPrintable(message.attachment));
    QVERIFY(isPlainPath(message.attachment));
    QCOMPARE(fileBytes(message.attachment), fileBytes(path("complete.xml")));
    QCOMPARE(message.sha256, QCryptographicHash::hash(fileBytes(path("complete.xml")), QCryptographicHash::Sha256));
#ifdef Q_OS_UNIX
    const auto privateOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (QString folder = QFileInfo(message.attachment).absolutePath(); folder.contains("/anhang");
         folder = QFileInfo(folder).absolutePath()) {
        QCOMPARE(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), privateOnly);
    }
#endif
    QCOMPARE(message.subject, mailSubject(inquiry, path("complete.xml"), sendTime.date()));
    QVERIFY2(message.body.contains("„" + name + "“"), qPrintable(message.body));
    QVERIFY2(message.body.contains(QStringLiteral("18.12.2026")), qPrintable(message.body));
    QVERIFY2(message.body.contains(QStringLiteral("ausschließlich über die E-Mail-Adresse")), qPrintable(message.body));
    QVERIFY2(message.body.contains(inquiry.text(Field::edStammNachname)), qPrintable(message.body));
    QVERIFY2(message.body.contains(inquiry.text(Field::edStammInstitution).simplified()), qPrintable(message.body));
    QVERIFY(isSafeMailText(message.subject) && isSafeMailText(message.body));
    // No word of sheets 2 to 7 of at least five letters reaches subject or body.
    for (const FieldDef& def : fieldDefs()) {
        if (def.sheet == 1 || (def.kind != FieldKind::Edit && def.kind != FieldKind::Memo)) {
            continue;
        }
        for (const QString& word : inquiry.text(def.field).split(QRegularExpression("\\W+"), Qt::SkipEmptyParts)) {
            if (word.size() >= 5) {
                QVERIFY2(!message.subject.contains(word) && !message.body.contains(word), qPrintable(word));
            }
        }
    }
    QCOMPARE(mail.window.statusBar()->currentMessage(), handingOver);
}

// A copy that cannot be made hands nothing over: the user is offered to attach the saved file by hand.
void TestMailCommand::copyFailsOffersFallback()
{
    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    mail.window.mailSending()->setAttachmentFolder(
        std::make_unique<AttachmentFolder>(QStringList{path("complete.xml") + "/anhang"}));
    mail.sendAction()->trigger();
    QCOMPARE(mail.client->sent.size(), 0);
    QCOMPARE(mail.mailPrompts->events.size(), 1);
    QVERIFY2(mail.mailPrompts->events.first().startsWith("fallback: Es gibt keinen Ordner für den Anhang"),
             qPrintable(mail.mailPrompts->events.first()));
    QVERIFY(mail.mailPrompts->events.first().endsWith(
        QDir::toNativeSeparators(QFileInfo(path("complete.xml")).absoluteFilePath())));
    QVERIFY(mail.sendAction()->isEnabled());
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
    QCOMPARE(mail.client->sent.first().savedFile, QFileInfo(path(sentFile)).absoluteFilePath());
    QCOMPARE(fileBytes(mail.client->sent.first().attachment), fileBytes(path(sentFile)));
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

// How the mail program ended → what the user sees. The status says the e-mail is being handed over until then; the
// command is disabled until it has ended. Only a success is recorded; a failure leaves the copy for sending by hand,
// a cancel or a missing file removes it.
void TestMailCommand::outcomes_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("prompt"); // the start of the one mail prompt shown, "" for none
    QTest::addColumn<bool>("copyKept");
    QTest::addColumn<bool>("recorded");

    // clang-format off
    QTest::newRow("handed over") << int(MailOutcome::HandedOver) << 0 << handedOver << "" << true << true;
    QTest::newRow("cancelled")   << int(MailOutcome::Cancelled) << 1 << "E-Mail im E-Mail-Programm verworfen" << ""
                                 << false << false;
    QTest::newRow("attachment")  << int(MailOutcome::AttachmentFailed) << 2
        << "" << "problem: Das E-Mail-Programm konnte die Datei " << false << false;
    QTest::newRow("no program")  << int(MailOutcome::NoMailProgram) << 3
        << "" << "fallback: " + noMailProgram + "\n\nDie Anfrage zum Anhängen liegt hier:\n" << true << false;
    QTest::newRow("failed")      << int(MailOutcome::Failed) << 4
        << "" << "fallback: Das E-Mail-Programm meldet den Fehler 4. Die E-Mail wurde nicht übergeben." << true << false;
    QTest::newRow("crashed")     << int(MailOutcome::Failed) << -1
        << "" << "fallback: Das Programm, das die E-Mail übergibt, ließ sich nicht ausführen" << true << false;
    // clang-format on
}

void TestMailCommand::outcomes()
{
    QFETCH(int, outcome);
    QFETCH(int, code);
    QFETCH(QString, status);
    QFETCH(QString, prompt);
    QFETCH(bool, copyKept);
    QFETCH(bool, recorded);

    QFile::remove(SendLog::defaultPath());
    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    mail.window.statusBar()->showMessage(QStringLiteral("vorher"));
    mail.sendAction()->trigger();
    QCOMPARE(mail.client->sent.size(), 1);
    QCOMPARE(mail.window.statusBar()->currentMessage(), handingOver);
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
    QCOMPARE(QFile::exists(mail.client->sent.first().attachment), copyKept);
    QCOMPARE(QFile::exists(SendLog::defaultPath()), recorded);
}

// A hand-over still running after the patience frees the command and says so without claiming success; what the
// mail program's helper reports later still counts: a failure brings the fallback, a success the record.
void TestMailCommand::stillRunningThenLate_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("prompts");

    QTest::newRow("late failure") << int(MailOutcome::NoMailProgram) << QString() << 1;
    QTest::newRow("late success") << int(MailOutcome::HandedOver) << handedOver << 0;
}

void TestMailCommand::stillRunningThenLate()
{
    QFETCH(int, outcome);
    QFETCH(QString, status);
    QFETCH(int, prompts);

    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    QStringList shown;
    connect(mail.window.statusBar(), &QStatusBar::messageChanged, [&shown](const QString& text) { shown << text; });
    mail.sendAction()->trigger();
    mail.client->stillRuns();
    QVERIFY(mail.sendAction()->isEnabled());
    const QString running = mail.window.statusBar()->currentMessage();
    QVERIFY2(running.contains(QStringLiteral("läuft noch")), qPrintable(running));
    QCOMPARE(mail.mailPrompts->events, QStringList());

    mail.client->finish({MailOutcome(outcome), 3});
    QCOMPARE(mail.window.statusBar()->currentMessage(), status);
    QCOMPARE(mail.mailPrompts->events.size(), prompts);
    QCOMPARE(shown.contains(handedOver), !status.isEmpty());
}

// "Neue E-Mail öffnen" opens a mailto address with every value percent-encoded, "Ordner anzeigen" the copy's
// folder, "Pfad kopieren" puts the copy's path onto the clipboard; each says what it did.
void TestMailCommand::fallbackActions()
{
    lumoraSettings().setValue(QStringLiteral("Versand/Adresse"), QStringLiteral("anfragen@talvor.example"));

    UrlCatcher catcher;
    const QList<QUrl>& opened = catcher.urls;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    const auto unset = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    });

    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    mail.mailPrompts->fallbackActions = [](const MailFallback& fallback) {
#ifdef Q_OS_WIN
        // Windows shows the folder through Explorer with the file selected, which no URL handler sees.
        return QStringList{fallback.openNewMail(), fallback.copyPath()};
#else
        return QStringList{fallback.openNewMail(), fallback.showFolder(), fallback.copyPath()};
#endif
    };
    mail.sendAction()->trigger();
    mail.client->finish({MailOutcome::NoMailProgram});

    const MailMessage& message = mail.client->sent.first();
    const QString copy = QDir::toNativeSeparators(message.attachment);
    const QString name = QFileInfo(message.attachment).fileName();
    QStringList done{"done: Neue E-Mail geöffnet: bitte die Datei " + name + " anhängen."};
#ifdef Q_OS_WIN
    QCOMPARE(opened.size(), 1);
#else
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(1), QUrl::fromLocalFile(QFileInfo(message.attachment).absolutePath()));
    done << "done: Ordner angezeigt: " + QDir::toNativeSeparators(QFileInfo(message.attachment).absolutePath());
#endif
    done << "done: Pfad kopiert: " + copy;
    QCOMPARE(mail.mailPrompts->events.mid(1), done);
    const QUrl mailto = opened.first();
    QCOMPARE(mailto.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mailto.path(), QStringLiteral("anfragen@talvor.example"));
    const QUrlQuery query(mailto);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), message.subject);
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    QVERIFY2(body.contains(copy), qPrintable(body));
    QCOMPARE(query.queryItems().size(), 2);
    QVERIFY(!mailto.toEncoded().contains(' '));
    QCOMPARE(QGuiApplication::clipboard()->text(), copy);
}

// Where the desktop opens neither e-mail links nor folders, the buttons say so instead of doing nothing visible; in
// the real dialog the words stand below the buttons.
void TestMailCommand::fallbackWithoutHandlers()
{
    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    mail.mailPrompts->fallbackActions = [](const MailFallback& fallback) {
        return QStringList{fallback.openNewMail(), fallback.showFolder()};
    };
    mail.sendAction()->trigger();
    mail.client->finish({MailOutcome::NoMailProgram});
    const QString folder = QDir::toNativeSeparators(QFileInfo(mail.client->sent.first().attachment).absolutePath());
    QCOMPARE(mail.mailPrompts->events.mid(1),
             (QStringList{"done: Kein Programm für E-Mail-Links gefunden.",
                          "done: Kein Programm gefunden, das den Ordner " + folder + " anzeigt."}));

    QtMailPrompts real(&mail.window);
    QString said;
    QTimer::singleShot(0, [&said] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Pfad kopieren")) {
                button->click();
            }
        }
        said = dialog->findChild<QLabel*>(QStringLiteral("lblFallbackDone"))->text();
        dialog->reject();
    });
    real.offerFallback(QStringLiteral("Test"), MailFallback(mail.client->sent.first()));
    QCOMPARE(said, "Pfad kopiert: " + QDir::toNativeSeparators(mail.client->sent.first().attachment));
}

// The address typed in "Versand" is the one the next e-mail goes to; one that is no plausible address is not kept,
// and the dialog says why.
void TestMailCommand::settingsAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");

    // clang-format off
    QTest::newRow("plain")          << "neu@talvor.example" << true;
    QTest::newRow("blanks around")  << "  neu@talvor.example " << true;
    QTest::newRow("plus, subdomain")<< "a.b+c@mail.talvor-institut.de" << true;
    QTest::newRow("umlaut domain")  << "anfragen@ärzte.de" << true;
    QTest::newRow("no at")          << "talvor.example" << false;
    QTest::newRow("no domain dot")  << "neu@talvor" << false;
    QTest::newRow("two at")         << "a@b@talvor.de" << false;
    QTest::newRow("blank inside")   << "neu @talvor.de" << false;
    QTest::newRow("apostrophe")     << "o'neil@talvor.de" << false;
    QTest::newRow("backslash")      << "a\\c@talvor.de" << false;
    QTest::newRow("two addresses")  << "a@talvor.de,b@talvor.de" << false;
    QTest::newRow("double dot")     << "a..b@talvor.de" << false;
    QTest::newRow("option")         << "-x@talvor.de" << false;
    // clang-format on
}

void TestMailCommand::settingsAddress()
{
    QFETCH(QString, typed);
    QFETCH(bool, kept);

    lumoraSettings().setValue(QStringLiteral("Versand/Adresse"), QStringLiteral("alt@talvor.example"));
    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    bool closed = false;
    QString problem;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Versand"));
        dialog->findChild<QLineEdit*>(QStringLiteral("edVersandAdresse"))->setText(typed);
        dialog->accept();
        closed = !dialog->isVisible();
        problem = dialog->findChild<QLabel*>(QStringLiteral("lblVersandProblem"))->text();
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    mail.window.findChild<QAction*>(QStringLiteral("Versand1"))->trigger();
    QCOMPARE(closed, kept);
    QCOMPARE(problem.isEmpty(), kept);
    mail.sendAction()->trigger();
    QCOMPARE(mail.client->sent.first().to, kept ? typed.trimmed() : QStringLiteral("alt@talvor.example"));
}

// Hospital IT presets the address for every user in the system-wide settings; the user's own address comes first,
// and an emptied field gives the preset back.
void TestMailCommand::presetAddress()
{
    QTemporaryDir system;
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system.path());
    const auto restore = qScopeGuard([] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("/nonexistent-lumora"));
    });
    {
        QSettings preset(QSettings::SystemScope, QStringLiteral("Lumora"), QCoreApplication::applicationName());
        preset.setValue(QStringLiteral("Versand/Adresse"), QStringLiteral("vorgabe@talvor.example"));
    }
    QCOMPARE(mailAddress(), QStringLiteral("vorgabe@talvor.example"));
    lumoraSettings().setValue(QStringLiteral("Versand/Adresse"), QStringLiteral("eigene@talvor.example"));
    QCOMPARE(mailAddress(), QStringLiteral("eigene@talvor.example"));

    MailSettingsDialog dialog;
    auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("edVersandAdresse"));
    QCOMPARE(address->text(), QStringLiteral("eigene@talvor.example"));
    QCOMPARE(address->placeholderText(), QStringLiteral("vorgabe@talvor.example"));
    address->clear();
    dialog.accept();
    QCOMPARE(mailAddress(), QStringLiteral("vorgabe@talvor.example"));
    QSettings user(QStringLiteral("Lumora"), QCoreApplication::applicationName());
    user.setFallbacksEnabled(false);
    QVERIFY(!user.contains(QStringLiteral("Versand/Adresse")));
}

// Two sends: two lines in versand.csv, oldest first, each with the time, the address, the saved file, the SHA-256 of
// the copy sent and the institution, quoted where the text needs it. The dialog shows them newest first and says
// which file still holds what was sent.
void TestMailCommand::sendLogAfterTwoSends()
{
    QFile::remove(SendLog::defaultPath());
    lumoraSettings().setValue(QStringLiteral("Versand/Adresse"), QStringLiteral("anfragen@talvor.example"));
    Inquiry second;
    completeInquiry(second);
    FieldRules(second).setText(Field::edStammInstitution, QStringLiteral("Klinik \"Nord\"; Haus 2"));
    SaveInquiryFile(second, path("second.xml"));
    const QByteArray firstBytes = fileBytes(path("complete.xml"));
    const QByteArray secondBytes = fileBytes(path("second.xml"));

    for (const QString& name : {QStringLiteral("complete.xml"), QStringLiteral("second.xml")}) {
        MailWindow mail({QStringLiteral("lumora"), path(name)});
        mail.sendAction()->trigger();
        mail.client->finish({MailOutcome::HandedOver});
        QCOMPARE(mail.mailPrompts->events, QStringList());
    }

    QFile raw(SendLog::defaultPath());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "Zeitpunkt;Empfänger;Datei;SHA-256;Institution\r\n"));
    const QString hash1 = QString::fromLatin1(QCryptographicHash::hash(firstBytes, QCryptographicHash::Sha256).toHex());
    const QString hash2 =
        QString::fromLatin1(QCryptographicHash::hash(secondBytes, QCryptographicHash::Sha256).toHex());
    const QString line2 = "2026-12-18T09:30:05+01:00;anfragen@talvor.example;" +
                          QDir::toNativeSeparators(QFileInfo(path("second.xml")).absoluteFilePath()) + ";" + hash2 +
                          ";\"Klinik \"\"Nord\"\"; Haus 2\"\r\n";
    QVERIFY2(QString::fromUtf8(bytes).endsWith(line2), bytes.constData());

    QString error;
    const auto entries = SendLog().read(&error);
    QVERIFY2(entries, qPrintable(error));
    QCOMPARE(entries->size(), 2);
    QCOMPARE(entries->at(0).sha256, hash1);
    QCOMPARE(entries->at(1).institution, QStringLiteral("Klinik \"Nord\"; Haus 2"));
    QCOMPARE(entries->at(1).sentAt, sendTime);

    // The first file changes after it was sent, the second is gone.
    Inquiry changed;
    completeInquiry(changed);
    FieldRules(changed).setText(Field::edStammOrt, QStringLiteral("Anderswo"));
    SaveInquiryFile(changed, path("complete.xml"));
    QFile::rename(path("second.xml"), path("second-moved.xml"));

    SentInquiriesDialog dialog{SendLog()};
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblGesendet"));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Klinik \"Nord\"; Haus 2"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("nicht mehr vorhanden"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("seit dem Versand geändert"));
    // A file that is gone is not opened; the dialog says so and stays.
    emit table->cellDoubleClicked(0, 0);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblGesendet"))
                ->text()
                .contains(QStringLiteral("gibt es nicht mehr")));
    // Back as it was sent, and opened with Enter.
    QVERIFY(QFile::remove(path("complete.xml")));
    QFile restored(path("complete.xml"));
    QVERIFY(restored.open(QIODevice::WriteOnly));
    restored.write(firstBytes);
    restored.close();
    table->setCurrentCell(1, 0);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenFile(), QFileInfo(path("complete.xml")).absoluteFilePath());
    QCOMPARE(dialog.chosenState(), QStringLiteral("unverändert seit dem Versand"));
}

// A log this program cannot read is never rewritten: a send appends its line behind what is there, and the dialog
// says that it cannot show it.
void TestMailCommand::unreadableLogIsKept()
{
    const QByteArray foreign = "Zeitpunkt;Empf\xE4nger\r\nkaputt \xFF\xFE;";
    QDir().mkpath(QFileInfo(SendLog::defaultPath()).absolutePath());
    QFile log(SendLog::defaultPath());
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    log.write(foreign);
    log.close();

    MailWindow mail({QStringLiteral("lumora"), path("complete.xml")});
    mail.sendAction()->trigger();
    mail.client->finish({MailOutcome::HandedOver});
    QCOMPARE(mail.mailPrompts->events, QStringList());
    const QByteArray after = fileBytes(SendLog::defaultPath());
    QVERIFY(after.startsWith(foreign + "\r\n2026-12-18T09:30:05+01:00;"));

    SentInquiriesDialog dialog{SendLog()};
    QCOMPARE(dialog.findChild<QTableWidget*>(QStringLiteral("tblGesendet"))->rowCount(), 0);
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblGesendet"))
                ->text()
                .contains(QStringLiteral("lässt sich nicht lesen")));
    QCOMPARE(fileBytes(SendLog::defaultPath()), after);

    // A log that is a folder: the e-mail is handed over all the same, and the user is told the record is missing.
    QVERIFY(QFile::remove(SendLog::defaultPath()));
    QVERIFY(QDir().mkpath(SendLog::defaultPath()));
    const auto removeFolder = qScopeGuard([] { QDir(SendLog::defaultPath()).removeRecursively(); });
    mail.sendAction()->trigger();
    mail.client->finish({MailOutcome::HandedOver});
    QCOMPARE(mail.window.statusBar()->currentMessage(), handedOver);
    QCOMPARE(mail.mailPrompts->events.size(), 1);
    QVERIFY2(
        mail.mailPrompts->events.first().startsWith("problem: Die E-Mail ist übergeben, aber das Versandprotokoll"),
        qPrintable(mail.mailPrompts->events.first()));
}

// The copies a program handed over stay while it runs; the next start removes those of programs that have ended.
void TestMailCommand::leftoverCopiesRemoved()
{
    const QString folder = path("anhang-test");
    QString first;
    {
        AttachmentFolder attachments({folder});
        const auto copy = attachments.copy(path("complete.xml"), QStringLiteral("Anfrage-2026-12-18.xml"));
        QVERIFY2(copy, qPrintable(attachments.errorString()));
        first = copy->path;
        // Another program starting meanwhile leaves them alone.
        AttachmentFolder other({folder});
        other.removeLeftovers();
        QVERIFY(QFile::exists(first));
        const auto again = attachments.copy(path("complete.xml"), QStringLiteral("Anfrage-2026-12-18.xml"));
        QVERIFY(again && again->path != first && QFile::exists(again->path));
    }
    QVERIFY(QFile::exists(first));
    AttachmentFolder next({folder});
    next.removeLeftovers();
    QVERIFY(!QFile::exists(first));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_MAIN(TestMailCommand)
#include "tst_mailcommand.moc"
