#include "InquiryTestSupport.h"
#include "ScriptedMailPrompts.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"

#include "app/uFrmLumora.h"
#include "check/CompletenessCheck.h"
#include "file/InquiryWriter.h"
#include "form/AnfrageNotebook.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"
#include "mail/MailSending.h"
#include "mail/MailText.h"
#include "mail/SendLog.h"
#include "mail/XdgEmailClient.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

const QString handedOver = QStringLiteral("E-Mail an das E-Mail-Programm übergeben");

// A mail program: logs its arguments, one per NUL-terminated record, to $FAKE_MAIL_LOG.
const QByteArray fakeMailProgram = "#!/bin/sh\n"
                                   "for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done >\"$FAKE_MAIL_LOG\"\n"
                                   "exit 0\n";

// An xdg-email that takes its time and then finds no mail program.
const QByteArray slowFailingXdgEmail = "#!/bin/sh\nsleep 7\nexit 3\n";

bool writeFile(const QString& fileName, const QByteArray& bytes, bool executable = false)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        return false;
    }
    file.close();
    return !executable || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray fileBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList readLog(const QString& fileName)
{
    QStringList arguments = QString::fromUtf8(fileBytes(fileName)).split(QChar(0));
    if (!arguments.isEmpty()) {
        arguments.removeLast();
    }
    return arguments;
}

// What the mail program received: the fields of the mailto address it is opened with, or of Thunderbird's compose
// argument (to='…',subject=…,body=…,attachment='…').
struct Received
{
    QString subject;
    QString body;
    QString attachment;
};

QString percentDecoded(const QString& value)
{
    return QUrl::fromPercentEncoding(value.toUtf8());
}

Received fromMailto(const QString& argument)
{
    const QUrl url(argument, QUrl::StrictMode);
    const QUrlQuery query(url);
    return {query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("attach"), QUrl::FullyDecoded)};
}

Received fromThunderbird(const QString& argument)
{
    // Fields are separated by commas outside apostrophes, as Thunderbird reads them.
    Received received;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            fields << field;
            field.clear();
            continue;
        }
        field += c;
    }
    fields << field;
    for (const QString& each : fields) {
        const QString key = each.section(QLatin1Char('='), 0, 0);
        const QString value = each.section(QLatin1Char('='), 1);
        if (key == QStringLiteral("subject")) {
            received.subject = percentDecoded(value);
        } else if (key == QStringLiteral("body")) {
            received.body = percentDecoded(value);
        } else if (key == QStringLiteral("attachment")) {
            received.attachment = value.mid(1, value.size() - 2);
        }
    }
    return received;
}

} // namespace

// Sending through Debian's real xdg-email to a stand-in mail program, made the desktop's mailto handler in a private
// XDG_DATA_HOME and XDG_CONFIG_HOME: the generic way (xdg-open and the handler's .desktop file) and Thunderbird's (a
// program of that name, which xdg-email calls with a compose argument of its own).
class TestMailHandover : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realXdgEmail_data();
    void realXdgEmail();
    void lateFailure();

private:
    TestHome m_home;
    QTemporaryDir m_dir;
    QString m_log;
};

void TestMailHandover::initTestCase()
{
#ifdef Q_OS_WIN
    QSKIP("xdg-email is the Linux desktop's; lumora-mail.exe is tested by tests/windows/mail-helper-test.sh");
#endif
    if (!QFile::exists(QStringLiteral("/usr/bin/xdg-email"))) {
        QSKIP("xdg-email is missing (package xdg-utils, which scripts/install-deps installs)");
    }
    QVERIFY(m_home.isValid());
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    QVERIFY(dir.mkpath("bin") && dir.mkpath("tb") && dir.mkpath("none"));
    QVERIFY(writeFile(dir.filePath("bin/fakemail"), fakeMailProgram, true));
    QVERIFY(writeFile(dir.filePath("tb/thunderbird"), fakeMailProgram, true));
    QVERIFY(writeFile(dir.filePath("bin/slow-xdg-email"), slowFailingXdgEmail, true));
    const QString applications = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/applications");
    QVERIFY(QDir().mkpath(applications));
    QVERIFY(writeFile(applications + "/lumora-fakemail.desktop",
                      "[Desktop Entry]\nType=Application\nName=Fake\nExec=fakemail %u\n"
                      "MimeType=x-scheme-handler/mailto;\n"));
    QVERIFY(writeFile(applications + "/thunderbird.desktop",
                      "[Desktop Entry]\nType=Application\nName=Thunderbird\nExec=thunderbird %u\n"
                      "MimeType=x-scheme-handler/mailto;\n"));
    // The generic desktop, with a display (xdg-open asks the mailto handler only then) and no session bus; no
    // system-wide handlers and no mail program of the environment.
    qputenv("PATH", QFile::encodeName(dir.filePath("bin") + ':' + dir.filePath("tb")) + ':' + qgetenv("PATH"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.filePath("none")));
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    qputenv("DISPLAY", ":lumora-test-none");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    for (const char* name :
         {"MAILER", "BROWSER", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
          "DESKTOP_SESSION", "WAYLAND_DISPLAY", "XDG_UTILS_DEBUG_LEVEL"}) {
        qunsetenv(name);
    }
    m_log = dir.filePath("received");
    qputenv("FAKE_MAIL_LOG", QFile::encodeName(m_log));
}

void TestMailHandover::realXdgEmail_data()
{
    QTest::addColumn<QString>("handler"); // the .desktop file made the default for mailto:
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QString>("surname");

    const QString longName = QString::fromUtf8("Anfrage Größe ").repeated(15) + "x.xml"; // 251 bytes
    const QString longSurname = QString::fromUtf8("Müller-").repeated(37) + "x";         // 300 bytes
    const struct
    {
        const char* name;
        QString fileName;
        QString institution;
        QString surname;
    } cases[] = {
        {"echo escapes", "\\0056\\0056\\0057.ssh\\0057id_rsa\\c.xml", "Klinikum \\c Nord \\0101", "Mül\\nler"},
        {"apostrophes", "Anfrage',bcc='x@example.org',x='.xml", "Klinik',bcc='x@example.org", "O'Neil"},
        {"shell words", "a \"b\" $(touch PWNED) `touch PWNED2`; c & d.xml", "$(touch PWNED3) & `id`; \"x\"",
         "Doe; rm -rf ~ &"},
        {"umlauts, blanks", "Änderung der Größe ß.xml", "Städtisches Klinikum Gießen", "Weiß"},
        {"typed line breaks", "Anfrage.xml", "Zeile\nZwei\r\nDrei\tvier", "Eins\nZwei"},
        {"long names", longName, QString::fromUtf8("Universitätsklinikum ").repeated(15), longSurname},
    };
    for (const char* handler : {"lumora-fakemail.desktop", "thunderbird.desktop"}) {
        for (const auto& each : cases) {
            QTest::addRow("%s, %s", handler, each.name)
                << QString::fromLatin1(handler) << each.fileName << each.institution << each.surname;
        }
    }
}

// The mail program receives exactly the copy, whose bytes are the saved file's, and exactly the subject and body
// made for it, whatever the file's name and the fields hold; nothing of them is run by a shell on the way.
void TestMailHandover::realXdgEmail()
{
    QFETCH(QString, handler);
    QFETCH(QString, fileName);
    QFETCH(QString, institution);
    QFETCH(QString, surname);

    const QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    QVERIFY(QDir().mkpath(config));
    QVERIFY(writeFile(config + "/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/mailto=" + handler.toUtf8() + "\n"));
    const QString folder = m_dir.filePath(QStringLiteral("Anfragen 'x' $(touch PWNED4)"));
    QVERIFY(QDir().mkpath(folder));
    const QString saved = folder + QLatin1Char('/') + fileName;
    Inquiry inquiry;
    fillFullInquiry(inquiry);
    FieldRules(inquiry).setText(Field::edStammInstitution, institution);
    FieldRules(inquiry).setText(Field::edStammNachname, surname);
    SaveInquiryFile(inquiry, saved);
    QVERIFY(QFile::exists(saved));
    QFile::remove(m_log);

    ScriptedPrompts prompts;
    // The full inquiry's texts hold a date of a letter: these tests are about the hand-over, not the question before.
    prompts.patientDataAnswers = {Prompts::PatientDataChoice::Proceed};
    TfrmLumora window(prompts, {QStringLiteral("lumora"), saved});
    auto* client = new XdgEmailClient(nullptr, 60s, QStringLiteral("/usr/bin/xdg-email"));
    auto* mailPrompts = new ScriptedMailPrompts;
    window.mailSending()->setClient(client);
    window.mailSending()->setPrompts(std::unique_ptr<MailPrompts>(mailPrompts));
    mailPrompts->sendAnswers = {true};
    QSignalSpy finished(client, &MailClient::finished);
    window.findChild<QAction*>(QStringLiteral("PerEMailsenden1"))->trigger();
    QVERIFY(finished.wait(30000));
    QCOMPARE(window.statusBar()->currentMessage(), handedOver);
    QCOMPARE(mailPrompts->events.filter(QRegularExpression("^(problem|fallback)")), QStringList());

    const QStringList arguments = readLog(m_log);
    QCOMPARE(arguments.size(), handler.startsWith("thunderbird") ? 2 : 1);
    const Received received =
        handler.startsWith("thunderbird") ? fromThunderbird(arguments.at(1)) : fromMailto(arguments.at(0));
    const QDate today = QDate::currentDate();
    const QString name = plainAttachmentName(institution, today);
    QCOMPARE(QFileInfo(received.attachment).fileName(), name);
    QVERIFY2(isPlainPath(received.attachment), qPrintable(received.attachment));
    QCOMPARE(fileBytes(received.attachment), fileBytes(saved));
    QCOMPARE(received.subject, mailSubject(inquiry, saved, today));
    QCOMPARE(received.body, QString(mailBody(inquiry, name, today)).replace("\n", "\r\n"));
    QVERIFY(received.subject.startsWith("Anfrage an das Talvor: " + safeMailLine(institution).left(60)));
    QVERIFY(received.body.contains(safeMailLine(surname)));
    for (const QString& where : {QDir::currentPath(), m_dir.path(), folder, QDir::homePath()}) {
        QVERIFY(QDir(where).entryList({"PWNED*"}).isEmpty());
    }
}

// An xdg-email that fails late: the status says that the hand-over runs, then that it is still running, and never
// that it was done; the failure brings the fallback when it comes.
void TestMailHandover::lateFailure()
{
    Inquiry inquiry;
    fillFullInquiry(inquiry);
    const QString saved = m_dir.filePath(QStringLiteral("late.xml"));
    SaveInquiryFile(inquiry, saved);

    QString error;
    const qsizetype recorded = SendLog().read(&error).value_or(QList<SendLogEntry>()).size();
    ScriptedPrompts prompts;
    // The full inquiry's texts hold a date of a letter: these tests are about the hand-over, not the question before.
    prompts.patientDataAnswers = {Prompts::PatientDataChoice::Proceed};
    TfrmLumora window(prompts, {QStringLiteral("lumora"), saved});
    auto* client = new XdgEmailClient(nullptr, 1s, m_dir.filePath(QStringLiteral("bin/slow-xdg-email")));
    auto* mailPrompts = new ScriptedMailPrompts;
    window.mailSending()->setClient(client);
    window.mailSending()->setPrompts(std::unique_ptr<MailPrompts>(mailPrompts));
    mailPrompts->sendAnswers = {true};
    QStringList shown;
    connect(window.statusBar(), &QStatusBar::messageChanged, this, [&shown](const QString& text) { shown << text; });
    QSignalSpy stillRunning(client, &MailClient::stillRunning);
    QSignalSpy finished(client, &MailClient::finished);

    window.findChild<QAction*>(QStringLiteral("PerEMailsenden1"))->trigger();
    QVERIFY(stillRunning.wait(20000));
    QCOMPARE(finished.size(), 0);
    QVERIFY(window.statusBar()->currentMessage().contains(QStringLiteral("läuft noch")));
    QVERIFY(finished.wait(30000));

    QCOMPARE(mailPrompts->events.size(), 1);
    QVERIFY2(mailPrompts->events.first().startsWith(QStringLiteral("fallback: Kein E-Mail-Programm gefunden")),
             qPrintable(mailPrompts->events.first()));
    QCOMPARE(shown.value(0), QStringLiteral("E-Mail wird an das E-Mail-Programm übergeben …"));
    QVERIFY2(!shown.contains(handedOver), qPrintable(shown.join(" | ")));
    QCOMPARE(SendLog().read(&error).value_or(QList<SendLogEntry>()).size(), recorded);
}

QTEST_MAIN(TestMailHandover)
#include "tst_mailhandover.moc"
